#pragma once

#include <cstdint>

// The frame's time keeping: the tick of the previous update, the sum of all
// frame durations and the animation clock, which advances by 1 every 20 ms.
struct FrameClock {
    uint32_t previousTick = 0;
    int durationSum = 0;
    float animationClock = 0;

    // Returns the frame duration in milliseconds. Tick wrap-around is a plain
    // unsigned difference.
    float advance(uint32_t now) {
        uint32_t difference = now - previousTick;
        previousTick = now;
        durationSum += int(difference);
        return float(difference);
    }
    void advanceAnimation(float dt) { animationClock += dt * 0.05f; }
};
