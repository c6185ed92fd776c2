#pragma once

#include "game/expert/ColumnState.h"
#include "game/expert/TableAllocator.h"

#include <vector>

// The best expected points still to come in one column played alone, from
// each of its states, for one column type: exact as solved (double), or as
// the game holds them (float: half the memory, and a column's value of a
// few hundred points keeps four decimals).
template <class Value> struct ColumnValues {
    ColumnValues() = default;
    // A solved table becomes a stored one.
    template <class Other>
    explicit ColumnValues(const ColumnValues<Other>& other)
        : columnType(other.columnType), values(other.values.begin(), other.values.end()) {}

    int columnType = -1;
    std::vector<Value, TableAllocator<Value>> values; // by ColumnIndex

    // NaN for a state the index does not know.
    double valueOf(const ColumnState& state) const;
};
using ColumnTable = ColumnValues<double>;
using StoredColumnTable = ColumnValues<float>;

// Which categories a column type lets the next fill take in a state.
int openCategories(int columnType, int filled);

// Computes the table of a column type with dynamic programming over the
// column's states, from the full column back to the empty one. playable
// limits the game to some categories (the others start filled with 0);
// threads share the work of each number of filled categories.
ColumnTable solveColumn(int columnType, int playable = ColumnState::kAllFilled, int threads = 1);

// The state a column starts in when only the playable categories are played.
ColumnState startState(int playable);
