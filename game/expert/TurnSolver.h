#pragma once

#include "game/expert/DiceMultisets.h"

#include <vector>

// The exact best play of one turn of three throws, for any worth of the
// turn's end. A turn ends with a cell filled after a throw; fillAfter[n][t]
// is what filling after throw n+1 is worth with throw slot t, or kNoFill
// when no cell may be filled then. Dice set aside stay aside: a keep after
// the second throw holds the one after the first.
class TurnSolver {
  public:
    static constexpr double kNoFill = -1e300;

    struct FillValues {
        double afterThrow[3][DiceMultisets::kThrows];
    };

    // Solves the turn; value() is then its expectation before the first throw.
    void solve(const FillValues& fill);
    double value() const { return value_; }

    // The expectation of throwing once more and then playing best:
    // beforeLast(k) keeps k for the third throw, beforeSecond(k) for the second.
    double beforeLast(int keep) const { return beforeLast_[keep]; }
    double beforeSecond(int keep) const { return beforeSecond_[keep]; }
    // The best worth after the first throw (filling, or keeping the best
    // part of it).
    double afterFirst(int throwSlot) const;

  private:
    // For each outcome entry (k, t), the entries (k + one die of t, t).
    struct Steps {
        std::vector<int> begin, entries;
        Steps();
    };
    static const Steps& steps();

    const DiceMultisets& sets_ = DiceMultisets::get();
    const FillValues* fill_ = nullptr;
    double beforeLast_[DiceMultisets::kKeeps];
    double beforeSecond_[DiceMultisets::kKeeps];
    double bestSubKeep_[DiceMultisets::kKeeps];
    std::vector<double> bestBetween_; // per outcome entry (k, t): best keep between k and t
    double value_ = 0;
};
