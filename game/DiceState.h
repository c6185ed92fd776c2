#pragma once

#include "game/ScoreSheet.h"

// The five dice as the rules see them. A die held before the current throw
// is out of play and keeps its face.
struct DiceState {
    int face[kDiceCount] = {1, 1, 1, 1, 1};
    int held[kDiceCount] = {0, 0, 0, 0, 0};
    int inPlay[kDiceCount] = {1, 1, 1, 1, 1};
};
