#pragma once

#include "game/GameState.h"

// How a cell of a sheet is shown, so a player tells at a glance what the
// turn can do with it.
enum class CellLook {
    Open,        // empty, and this turn may still fill it
    Offered,     // on offer now, showing its candidate score
    Announced,   // the cell this turn announced
    Filled,      // holds its score
    Unavailable, // empty, but this turn cannot fill it
    Hinted,      // the cell a shown hint fills or announces; the presenter's, not cellLook's
};

// The look of a category cell (0..12) of a player's column as the game
// stands; offerShown: the current player's candidates are on show.
CellLook cellLook(const GameState& state, int player, int column, int category, bool offerShown);

// A sheet's totals as far as it is filled: each section's sum of the cells
// filled so far, and the grand total they make with the bonuses earned and
// the coefficients. Once a sheet is complete they are its final totals.
struct RunningTotals {
    int upper[kMaxColumns] = {};
    int lower[kMaxColumns] = {};
    bool upperStarted[kMaxColumns] = {}; // a cell of the section is filled
    bool lowerStarted[kMaxColumns] = {};
    int grand = 0;
    bool started = false; // a cell of the sheet is filled
};
RunningTotals runningTotals(const Player& player, const Settings& settings);
