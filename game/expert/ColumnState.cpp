/*
 * Reduces a column's cells to the state the solver needs and moves it on by one fill.
 */
#include "game/expert/ColumnState.h"

#include "game/GameState.h"

ColumnState ColumnState::of(const int (&cells)[kCellCount]) {
    ColumnState state;
    for (int c = 0; c < kCategoryCount; ++c) {
        if (cells[c] == -1)
            continue;
        state.filled |= 1 << c;
        if (c <= CellSixes)
            state.upperTotal += cells[c];
    }
    state.mini = cells[CellMini];
    state.maxi = cells[CellMaxi];
    return state;
}

// The category must still be empty, or its score would be added twice. Filling sixes with 6 on a
// total of 58 completes the faces' cells and earns upperBonus(64); later fills elsewhere get 0.
ColumnState ColumnState::after(int category, int score, int* bonus) const {
    ColumnState next = *this;
    next.filled |= 1 << category;
    if (category <= CellSixes)
        next.upperTotal += score;
    if (category == CellMini)
        next.mini = score;
    if (category == CellMaxi)
        next.maxi = score;
    *bonus = category <= CellSixes && next.upperComplete() ? upperBonus(next.upperTotal) : 0;
    return next;
}

void ColumnState::pairCells(int (&cells)[kCellCount]) const {
    for (int& cell : cells)
        cell = -1;
    cells[CellMini] = mini;
    cells[CellMaxi] = maxi;
}
