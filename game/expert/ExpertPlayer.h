#pragma once

#include "game/ComputerPlayer.h"
#include "game/expert/StrategyFile.h"

// The expert's choice after a throw: the exact best within the turn when a
// position is worth the sum of its columns' table values, each times its
// coefficient.
struct ExpertMove {
    bool fill = false; // fill column/category now; otherwise set aside keep
    int column = -1;   // the cell filled, or announced with the keep
    int category = -1;
    bool keep[kDiceCount] = {}; // dice set aside for the next throw (those out of play too)
    double expectedTotal = 0;   // the player's expected grand total with this move
};

// The move for the current player after a throw (game.throwsLeft 2, 1 or
// 0). False when the tables do not know the position or no cell can be
// filled.
bool chooseExpertMove(const GameState& game, const StrategyTables& tables, ExpertMove& move);

// Reads the tables at path. Returns why they cannot be used (expert seats
// then play as the computer), or an empty string.
std::string loadExpertTables(const std::string& path, StrategyTables& tables);

// One decision of an expert seat after a throw, as decideAfterThrow makes it
// for a computer seat, with game.candidates built. Without tables, or when
// they know no legal move, the computer player decides and fellBack is set.
ComputerDecision decideAsExpert(const GameState& game, const StrategyTables* tables,
                                bool& fellBack);
