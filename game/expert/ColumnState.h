#pragma once

#include "game/ScoreSheet.h"

// What of one column's past still matters to its future: the categories
// filled, the total of the faces' cells and the MINI and MAXI cells.
struct ColumnState {
    int filled = 0; // bit c: category c is filled
    int upperTotal = 0;
    int mini = -1; // -1 while empty
    int maxi = -1;

    static constexpr int kAllFilled = (1 << kCategoryCount) - 1;
    static constexpr int kUpperMask = (1 << (CellSixes + 1)) - 1;

    bool isFilled(int category) const { return (filled >> category) & 1; }
    bool upperComplete() const { return (filled & kUpperMask) == kUpperMask; }

    // The state of a column of a sheet.
    static ColumnState of(const int (&cells)[kCellCount]);
    // The state after a category is filled with a score, and the bonus that
    // filling earns (when it completes the faces' cells).
    ColumnState after(int category, int score, int* bonus) const;
    // The cells the scoring code sees: MINI and MAXI, the rest empty.
    void pairCells(int (&cells)[kCellCount]) const;
};
