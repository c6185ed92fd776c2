#pragma once

#include "game/GameState.h"

struct ExpertMove;

// What a hint marks on the dice: a die to keep (on the table, or held
// already), or a held die to throw again.
enum class DieHint { None, Keep, Free };

// Where a shown hint points: the dice and the cell to fill, or to announce
// with the dice kept. A view of one position, never part of the game.
struct HintMarks {
    bool shown = false;
    DieHint dice[kDiceCount] = {};
    int column = -1, category = -1; // no cell: -1
    bool marksCell(int c, int k) const { return shown && column == c && category == k; }
};

// The marks of the expert's move in this position. A cell to fill leaves
// the dice unmarked, since they are thrown no more.
HintMarks hintMarksOf(const GameState& state, const ExpertMove& hint);
