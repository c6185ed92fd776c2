#pragma once

#include "gui/GuiTypes.h"

#include <string>
#include <vector>

enum GuiInterpolation : int {
    CONSTANT = 0,
    LINEAR = 1,
    SMOOTH = 2, // Catmull-Rom
};

// A key's interpolation governs the segment that ends at it.
struct AnimationKey {
    float time = 0; // milliseconds from the animation's start
    int interpolation = CONSTANT;
    float value = 0;
};

// The keys of one element's channels; an empty channel is not animated.
struct AnimationTrack {
    int elementId = 0; // 0: empty track
    std::vector<AnimationKey> channels[kChannelCount];
};

struct Animation {
    int id = 0;
    std::string name;
    int mode = 0; // kept from the script, read by nothing
    float duration = 0;
    std::vector<AnimationTrack> tracks;
};

// Plays the first animation of its queue, over and over.
struct AnimationPlayer {
    int group = 0;
    float clock = 0;
    std::vector<int> queue; // positions in the system's animation list
};

// The value of a channel at time t, or false when the segment's
// interpolation code is unknown (the channel keeps its value).
bool interpolateChannel(const std::vector<AnimationKey>& keys, float t, float& value);
