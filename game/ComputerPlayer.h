#pragma once

#include "game/DiceState.h"
#include "game/GameState.h"

// The computer player's choices after a throw, on the score sheet and the
// dice alone. The turn flow calls them and shows the result.

// How the incomplete columns of the current player constrain the choice.
enum class ColumnSituation {
    Mixed,
    AllAnnounced, // two throws left and only announced columns remain
    AllForced,    // only downward and upward columns remain
};

// A cell the computer plays for; both -1 when there is none.
struct Target {
    int column = -1;
    int category = -1;
};

// One decision of a normal turn, as a move for the turn model to play.
struct ComputerDecision {
    bool filled = false; // enter the cell; otherwise hold the dice for target
    int column = -1;     // the cell entered
    int category = -1;
    Target target;
    bool announces = false;    // target is announced with the hold
    int held[kDiceCount] = {}; // every die's held flag after the decision
};

ColumnSituation columnSituation(const GameState& game);

// The first candidate the computer accepts as it is, or -1 when it throws
// again. Expects game.candidates built for the current dice.
int acceptedCandidate(const GameState& game);

// The cell the computer plays for when it throws again: the announced one,
// or the first candidate outside dry columns whose category test passes.
Target chooseTarget(const GameState& game, const DiceState& dice);

// Whether the dice are worth keeping for a straight.
bool straightWorthPlaying(const DiceState& dice);

// Sets the held flags for the category played for (-1: none); dice out of
// play keep their place whatever their flag.
void holdForCategory(int category, DiceState& dice);

// One decision after a throw of a normal turn, with game.candidates built
// for game.dice: the accepted cell, or a target, announced when its column
// is an announced one, and the dice to hold for it.
ComputerDecision decideAfterThrow(const GameState& game);
