#include "game/expert/TurnSolver.h"

#include <algorithm>

TurnSolver::Steps::Steps() {
    const DiceMultisets& sets = DiceMultisets::get();
    for (int k = 0; k < DiceMultisets::kKeeps; ++k) {
        const auto& kept = sets.counts(k);
        for (int e = sets.outcomesBegin(k); e < sets.outcomesEnd(k); ++e) {
            begin.push_back(static_cast<int>(entries.size()));
            int slot = sets.outcome(e).throwSlot;
            const auto& thrown = sets.counts(sets.throwKeep(slot));
            for (int face = 1; face <= 6; ++face)
                if (thrown[face] > kept[face])
                    entries.push_back(sets.entryOf(sets.withDie(k, face), slot));
        }
    }
    begin.push_back(static_cast<int>(entries.size()));
}

const TurnSolver::Steps& TurnSolver::steps() {
    static const Steps all;
    return all;
}

void TurnSolver::solve(const FillValues& fill) {
    fill_ = &fill;
    const std::vector<int>& bySize = sets_.bySize();
    // Before the third throw: a keep of five is the throw filled after it;
    // a smaller keep is worth the mean of itself with one die more.
    for (auto it = bySize.rbegin(); it != bySize.rend(); ++it) {
        int k = *it;
        if (sets_.size(k) == 5) {
            beforeLast_[k] = fill.afterThrow[2][sets_.throwSlot(k)];
            continue;
        }
        double sum = 0;
        for (int face = 1; face <= 6; ++face)
            sum += beforeLast_[sets_.withDie(k, face)];
        beforeLast_[k] = sum / 6;
    }
    // After the second throw t with k set aside: the best keep between k
    // and t, found by adding one die of t at a time.
    bestBetween_.resize(sets_.outcomeCount());
    const Steps& step = steps();
    for (auto it = bySize.rbegin(); it != bySize.rend(); ++it) {
        int k = *it;
        for (int e = sets_.outcomesBegin(k); e < sets_.outcomesEnd(k); ++e) {
            double best = beforeLast_[k];
            for (int s = step.begin[e]; s < step.begin[e + 1]; ++s)
                best = std::max(best, bestBetween_[step.entries[s]]);
            bestBetween_[e] = best;
        }
    }
    for (int k = 0; k < DiceMultisets::kKeeps; ++k) {
        double sum = 0;
        for (int e = sets_.outcomesBegin(k); e < sets_.outcomesEnd(k); ++e) {
            const DiceMultisets::Outcome& o = sets_.outcome(e);
            sum += o.probability * std::max(fill.afterThrow[1][o.throwSlot], bestBetween_[e]);
        }
        beforeSecond_[k] = sum;
    }
    // After the first throw: the best part of it to keep.
    for (int k : bySize) {
        double best = beforeSecond_[k];
        for (int face = 1; face <= 6; ++face) {
            int smaller = sets_.withoutDie(k, face);
            if (smaller != -1)
                best = std::max(best, bestSubKeep_[smaller]);
        }
        bestSubKeep_[k] = best;
    }
    const int empty = bySize.front();
    value_ = 0;
    for (int e = sets_.outcomesBegin(empty); e < sets_.outcomesEnd(empty); ++e) {
        const DiceMultisets::Outcome& o = sets_.outcome(e);
        value_ += o.probability * afterFirst(o.throwSlot);
    }
}

double TurnSolver::afterFirst(int throwSlot) const {
    return std::max(fill_->afterThrow[0][throwSlot], bestSubKeep_[sets_.throwKeep(throwSlot)]);
}
