#pragma once

#include "game/DiceState.h"

// How many dice show each face, and their sum.
struct DiceCounts {
    int count[7] = {};
    int sum = 0;

    explicit DiceCounts(const int (&faces)[kDiceCount]) {
        for (int face : faces) {
            if (face >= 1 && face <= 6)
                ++count[face];
            sum += face;
        }
    }

    // Ties go to the lowest face.
    int mostFrequentFace() const {
        int best = 1;
        for (int face = 2; face <= 6; ++face)
            if (count[face] > count[best])
                best = face;
        return best;
    }
};

inline int outOfPlayCount(const DiceState& dice) {
    int n = 0;
    for (int inPlay : dice.inPlay)
        n += !inPlay;
    return n;
}
