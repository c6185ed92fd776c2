#pragma once

#include "game/expert/ExpertPlayer.h"

// What the expert would do now in a human's turn, once the dice are read
// and before a cell is filled: the dice to keep (and the cell to announce
// with them) or the cell to fill, and the expected grand total with that
// move. Dice the player has picked up in this throw count as still free.
// False when no hint applies: another seat plays, the coefficients are
// being drawn, the turn's cell is filled, or the tables do not know the
// position.
bool expertHint(const GameState& game, const StrategyTables& tables, ExpertMove& hint);
// Whether a hint can be asked for now, tables aside: a human's dice are
// read and no cell is filled yet.
bool hintApplies(const GameState& game);
