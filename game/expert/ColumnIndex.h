#pragma once

#include "game/expert/ColumnState.h"

#include <vector>

// Numbers the states of a column that play differently. Upper totals that
// can no longer reach a different bonus are merged (and all totals from 80
// up); the MINI or MAXI value counts only while its partner is empty.
class ColumnIndex {
  public:
    static const ColumnIndex& get();

    int size() const { return upperSlots_ * kPairCodes * kLowerMasks; }
    // -1 for a state no game reaches.
    int indexOf(const ColumnState& state) const;

    // The totals of the faces' cells filled that a game can reach (merged),
    // for a set of faces' cells filled.
    const std::vector<int>& upperTotals(int upperMask) const { return totals_[upperMask]; }
    // Each MINI and MAXI situation of a set of filled categories: its values
    // (-1 while empty).
    static std::vector<ColumnState> pairSituations(int filled);

  private:
    ColumnIndex();
    static int mergedTotal(int upperMask, int total);
    static int pairCode(const ColumnState& state);

    static constexpr int kPairCodes = 23;  // neither, both, MINI alone (11), MAXI alone (10)
    static constexpr int kLowerMasks = 32; // FULL .. YAM
    static constexpr int kMaxTotal = 80;

    std::vector<std::vector<int>> totals_;
    std::vector<int> slot_; // [upperMask * 81 + total]
    int upperSlots_ = 0;
};
