/*
 * Turns a column state into a position in a dense table. The constructor goes through the 64 sets
 * of filled faces' cells, finds the totals five dice can give them, merges those that play alike
 * and gives the survivors slots. indexOf joins such a slot with the lower categories' bits and a
 * code for MINI and MAXI. A caller that loops over upperTotals and pairSituations meets the same
 * merged states that indexOf numbers.
 */
#include "game/expert/ColumnIndex.h"

#include <algorithm>

namespace {

int band(int total) {
    return total >= 80 ? 3 : total >= 70 ? 2 : total >= 60 ? 1 : 0;
}

constexpr int kBandFloor[4] = {0, 60, 70, 80};

// The values a lone MINI and a lone MAXI can hold.
constexpr int kMiniValues[] = {0, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
constexpr int kMaxiValues[] = {0, 22, 23, 24, 25, 26, 27, 28, 29, 30};

int positionIn(const int* values, int count, int value) {
    for (int i = 0; i < count; ++i)
        if (values[i] == value)
            return i;
    return -1;
}

} // namespace

const ColumnIndex& ColumnIndex::get() {
    static const ColumnIndex index;
    return index;
}

// With the ones' cell alone open, 5 points can still come: 62 tops out at 67, in the same band,
// and becomes 60, while 56 may reach 61 and stays 56.
int ColumnIndex::mergedTotal(int upperMask, int total) {
    int reachable = 0;
    for (int face = 1; face <= 6; ++face)
        if (!((upperMask >> (face - 1)) & 1))
            reachable += 5 * face;
    int t = std::min(total, kMaxTotal);
    int highest = std::min(t + reachable, kMaxTotal);
    return band(t) == band(highest) ? kBandFloor[band(t)] : t;
}

ColumnIndex::ColumnIndex() : totals_(64), slot_(64 * (kMaxTotal + 1), -1) {
    for (int mask = 0; mask < 64; ++mask) {
        std::vector<bool> raw(6 * 5 * 7 + 1, false);
        raw[0] = true;
        for (int face = 1; face <= 6; ++face) {
            if (!((mask >> (face - 1)) & 1))
                continue;
            // A fresh set for each face lets its cell count once; adding into raw itself would let
            // the same face be added repeatedly.
            std::vector<bool> next(raw.size(), false);
            for (size_t t = 0; t < raw.size(); ++t)
                for (int n = 0; n <= 5 && raw[t]; ++n)
                    if (t + n * face < raw.size())
                        next[t + n * face] = true;
            raw = next;
        }
        for (size_t t = 0; t < raw.size(); ++t) {
            if (!raw[t])
                continue;
            int merged = mergedTotal(mask, static_cast<int>(t));
            int& slot = slot_[mask * (kMaxTotal + 1) + merged];
            // Several raw totals can merge into one, which must get a single slot. Entries left at
            // -1 are totals that cannot occur.
            if (slot == -1) {
                slot = upperSlots_++;
                totals_[mask].push_back(merged);
            }
        }
    }
}

// MINI 21 alone is at position 1 and gives 3; MAXI 22 alone gives 14. With both filled their
// values are ignored.
int ColumnIndex::pairCode(const ColumnState& state) {
    bool mini = state.isFilled(CellMini), maxi = state.isFilled(CellMaxi);
    if (mini == maxi)
        return mini ? 1 : 0;
    if (mini) {
        int i = positionIn(kMiniValues, 11, state.mini);
        return i == -1 ? -1 : 2 + i;
    }
    int i = positionIn(kMaxiValues, 10, state.maxi);
    return i == -1 ? -1 : 13 + i;
}

std::vector<ColumnState> ColumnIndex::pairSituations(int filled) {
    ColumnState state;
    state.filled = filled;
    bool mini = state.isFilled(CellMini), maxi = state.isFilled(CellMaxi);
    std::vector<ColumnState> situations;
    if (mini == maxi) {
        state.mini = state.maxi = mini ? 0 : -1;
        situations.push_back(state);
    } else if (mini) {
        for (int value : kMiniValues) {
            state.mini = value;
            situations.push_back(state);
        }
    } else {
        for (int value : kMaxiValues) {
            state.maxi = value;
            situations.push_back(state);
        }
    }
    return situations;
}

int ColumnIndex::indexOf(const ColumnState& state) const {
    if (state.filled < 0 || state.filled > ColumnState::kAllFilled || state.upperTotal < 0)
        return -1;
    int upperMask = state.filled & ColumnState::kUpperMask;
    int slot = slot_[upperMask * (kMaxTotal + 1) + mergedTotal(upperMask, state.upperTotal)];
    int pair = pairCode(state);
    if (slot == -1 || pair == -1)
        return -1;
    // Mixed-radix number: slot 2, lower 3 and pair 4 give (2 * 32 + 3) * 23 + 4 = 1545.
    int lower = state.filled >> (CellMaxi + 1);
    return (slot * kLowerMasks + lower) * kPairCodes + pair;
}
