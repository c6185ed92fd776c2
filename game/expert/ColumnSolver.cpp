/*
 * Solves a column type backwards, from full columns to the starting state. solveColumn groups the
 * filled sets by count and shares each group among threads. For a state, StateSolver joins the
 * scores from ScoreTable with the table values of the states a fill leads to, giving a worth per
 * throw; TurnSolver or a sum over the first throw reduces these to one expected value. Since a
 * fill adds one category, a group can be solved only after the group with one more filled is
 * complete.
 */
#include "game/GameState.h"
#include "game/expert/ColumnIndex.h"
#include "game/expert/ColumnTable.h"
#include "game/expert/TurnSolver.h"

#include <cmath>
#include <memory>
#include <thread>

namespace {

const DiceMultisets& sets() {
    return DiceMultisets::get();
}

// What each throw scores in each category beside each MINI and MAXI value.
class ScoreTable {
  public:
    static const ScoreTable& get() {
        static const ScoreTable table;
        return table;
    }
    // The key is not checked: MINI must be -1, 0 or 21 to 30, and MAXI -1, 0 or 22 to 30. The
    // filled set and upper total play no part.
    const int8_t* scores(const ColumnState& state, int category) const {
        return scores_[pairKey(state.mini, state.maxi)][category];
    }

  private:
    static constexpr int kMiniKeys = 12, kMaxiKeys = 11;
    // -1 (empty), 0, then 21.. for MINI and 22.. for MAXI.
    static int keyOf(int value, int lowest) { return value <= 0 ? value + 1 : value - lowest + 2; }
    static int pairKey(int mini, int maxi) { return keyOf(mini, 21) * kMaxiKeys + keyOf(maxi, 22); }

    ScoreTable() {
        for (int mini = -1; mini <= 30; ++mini)
            for (int maxi = -1; maxi <= 30; ++maxi) {
                // These values have no key: MINI 5 would give 5 - 21 + 2 = -14, outside the table.
                if ((mini > 0 && mini < 21) || (maxi > 0 && maxi < 22))
                    continue;
                ColumnState state;
                state.mini = mini;
                state.maxi = maxi;
                int cells[kCellCount];
                state.pairCells(cells);
                for (int c = 0; c < kCategoryCount; ++c)
                    for (int t = 0; t < DiceMultisets::kThrows; ++t) {
                        int faces[kDiceCount];
                        sets().facesOf(t, faces);
                        scores_[pairKey(mini, maxi)][c][t] =
                            static_cast<int8_t>(cellScore(cells, Free, true, faces, c));
                    }
            }
    }

    int8_t scores_[kMiniKeys * kMaxiKeys][kCategoryCount][DiceMultisets::kThrows];
};

// The chance that k dice of a face show after two more throws of the dice
// not showing it, from k0 showing: [k0][k].
struct FaceCountChances {
    double after2[6][6] = {};
    FaceCountChances() {
        double once[6][6] = {};
        for (int k0 = 0; k0 <= 5; ++k0)
            for (int extra = 0; extra <= 5 - k0; ++extra) {
                // Binomial chance that extra of the rolled dice show the face. From 3 showing, one
                // more of 2 dice has p = 2/6 * 5/6 = 10/36.
                double p = 1;
                int rolled = 5 - k0;
                for (int i = 0; i < extra; ++i)
                    p = p * (rolled - i) / (i + 1) / 6;
                for (int i = 0; i < rolled - extra; ++i)
                    p = p * 5 / 6;
                once[k0][k0 + extra] = p;
            }
        // Chains two throws by summing over b, the count between them. Five showing stay five with
        // chance 1, as no die is left to throw.
        for (int a = 0; a <= 5; ++a)
            for (int b = 0; b <= 5; ++b)
                for (int c = 0; c <= 5; ++c)
                    after2[a][c] += once[a][b] * once[b][c];
    }
};

// Solves the states of one filled set; the tables of fuller sets are done.
class StateSolver {
  public:
    StateSolver(int columnType, ColumnTable& table) : type_(columnType), table_(table) {
        if (type_ != Announced)
            return;
        // Announcing a cell whose score changes nothing later is worth its
        // best expected score, the same in every state.
        ColumnState empty;
        // The score of these categories touches neither the upper total nor MINI or MAXI, so it
        // can be solved once here and the later points added in announceFixed.
        for (int c = CellFull; c < kCategoryCount; ++c) {
            const int8_t* score = ScoreTable::get().scores(empty, c);
            for (auto& stage : fill_->afterThrow)
                std::copy(score, score + DiceMultisets::kThrows, stage);
            turn_->solve(*fill_);
            for (int t = 0; t < DiceMultisets::kThrows; ++t)
                announcedScore_[c][t] = turn_->afterFirst(t);
        }
    }

    // Different filled sets have different indexes, so workers solving different sets write
    // separate elements of the table.
    void solveFilled(int filled) {
        const ColumnIndex& index = ColumnIndex::get();
        for (ColumnState state : ColumnIndex::pairSituations(filled))
            for (int total : index.upperTotals(filled & ColumnState::kUpperMask)) {
                state.upperTotal = total;
                table_.values[index.indexOf(state)] = solveState(state);
            }
    }

  private:
    // Points a fill gets now and later: its score, any bonus, and the table
    // value of the state it leads to.
    double gain(const ColumnState& state, int category, int score) const {
        // The next state has one more category filled, so its table value must be there already.
        // The bonus is added here because the table holds only points still to come.
        int bonus = 0;
        ColumnState next = state.after(category, score, &bonus);
        return score + bonus + table_.valueOf(next);
    }

    // Many throws share a score, so the gain is worked out once per distinct score, with NaN
    // marking those not yet done. Scores serve as subscripts and must lie within 0 to 127.
    void gainsOf(const ColumnState& state, int category) {
        const int8_t* score = ScoreTable::get().scores(state, category);
        double gainOfScore[128];
        for (double& g : gainOfScore)
            g = NAN;
        for (int t = 0; t < DiceMultisets::kThrows; ++t) {
            if (std::isnan(gainOfScore[score[t]]))
                gainOfScore[score[t]] = gain(state, category, score[t]);
            gain_[category][t] = gainOfScore[score[t]];
        }
    }

    double solveState(const ColumnState& state) {
        int open = openCategories(type_, state.filled);
        // A full column has nothing to come; this is where the backward solution starts.
        if (open == 0)
            return 0;
        if (type_ == Announced)
            return solveAnnounced(state, open);
        double best[DiceMultisets::kThrows];
        // Starting from kNoFill lets the first open category set the worth of a throw.
        std::fill(best, best + DiceMultisets::kThrows, TurnSolver::kNoFill);
        for (int c = 0; c < kCategoryCount; ++c) {
            if (!((open >> c) & 1))
                continue;
            gainsOf(state, c);
            for (int t = 0; t < DiceMultisets::kThrows; ++t)
                best[t] = std::max(best[t], gain_[c][t]);
        }
        if (type_ == Dry)
            return solveDry(state, open, best);
        // A fill is worth the same after whichever throw it is made, so all stages get the same
        // values.
        for (auto& stage : fill_->afterThrow)
            std::copy(best, best + DiceMultisets::kThrows, stage);
        turn_->solve(*fill_);
        return turn_->value();
    }

    // A dry cell scores after the first throw only; throwing on leaves a 0
    // to enter, which can still be worth it for MINI or MAXI.
    double solveDry(const ColumnState& state, int open, const double* best) const {
        int cells[kCellCount];
        state.pairCells(cells);
        // The best gain from giving up on the first throw. It becomes the floor in
        // expectedAfterFirst: if it is 15, a throw worth 12 counts as 15 and one worth 20 keeps
        // its 20.
        double zero = TurnSolver::kNoFill;
        for (int c = 0; c < kCategoryCount; ++c)
            if ((open >> c) & 1)
                zero = std::max(zero, gain(state, c, cellScore(cells, Dry, false, nullptr, c)));
        return expectedAfterFirst(best, zero);
    }

    static double expectedAfterFirst(const double* worth, double floor) {
        // The smallest keep holds no dice, so its outcomes are all the first throws with their
        // chances.
        const int empty = sets().bySize().front();
        double value = 0;
        for (int e = sets().outcomesBegin(empty); e < sets().outcomesEnd(empty); ++e) {
            const DiceMultisets::Outcome& o = sets().outcome(e);
            value += o.probability * std::max(worth[o.throwSlot], floor);
        }
        return value;
    }

    // The cell is announced after the first throw, and only it can be
    // filled then or after a later throw.
    double solveAnnounced(const ColumnState& state, int open) {
        double best[DiceMultisets::kThrows];
        std::fill(best, best + DiceMultisets::kThrows, TurnSolver::kNoFill);
        // Three ways by what the score affects: from FULL on, nothing later; in a faces' cell, the
        // upper total, but through the count of one face alone; in MINI and MAXI, the partner's
        // later scoring, which needs a full turn solution.
        for (int c = 0; c < kCategoryCount; ++c) {
            if (!((open >> c) & 1))
                continue;
            if (c >= CellFull)
                announceFixed(state, c, best);
            else if (c <= CellSixes)
                announceFace(state, c, best);
            else
                announceSolved(state, c, best);
        }
        return expectedAfterFirst(best, TurnSolver::kNoFill);
    }

    // A score of 0 leaves just the later points in gain. An announcement worth 20 on average with
    // 100 still to come counts 120.
    void announceFixed(const ColumnState& state, int c, double* best) const {
        double later = gain(state, c, 0);
        for (int t = 0; t < DiceMultisets::kThrows; ++t)
            best[t] = std::max(best[t], announcedScore_[c][t] + later);
    }

    // More of the face is never worse, so every die showing it is kept.
    void announceFace(const ColumnState& state, int c, double* best) const {
        static const FaceCountChances chances;
        const int face = c + 1;
        double worth[6];
        for (int k = 0; k <= 5; ++k)
            worth[k] = gain(state, c, face * k);
        for (int t = 0; t < DiceMultisets::kThrows; ++t) {
            // For the fours' cell, a throw of 4 4 1 2 6 has k0 = 2, so the gains of 8, 12, 16 and
            // 20 points are weighted with row 2 of after2.
            int k0 = sets().counts(sets().throwKeep(t))[face];
            double expected = 0;
            for (int k = k0; k <= 5; ++k)
                expected += chances.after2[k0][k] * worth[k];
            best[t] = std::max(best[t], expected);
        }
    }

    // Overwrites gain_, fill_ and the result in turn_, so the values after the first throw are
    // read before anything else is solved.
    void announceSolved(const ColumnState& state, int c, double* best) {
        gainsOf(state, c);
        for (auto& stage : fill_->afterThrow)
            std::copy(gain_[c], gain_[c] + DiceMultisets::kThrows, stage);
        turn_->solve(*fill_);
        for (int t = 0; t < DiceMultisets::kThrows; ++t)
            best[t] = std::max(best[t], turn_->afterFirst(t));
    }

    int type_;
    ColumnTable& table_;
    // Working space reused from state to state: a solver must not be shared between threads.
    double gain_[kCategoryCount][DiceMultisets::kThrows];
    double announcedScore_[kCategoryCount][DiceMultisets::kThrows];
    std::unique_ptr<TurnSolver::FillValues> fill_ = std::make_unique<TurnSolver::FillValues>();
    std::unique_ptr<TurnSolver> turn_ = std::make_unique<TurnSolver>();
};

int popCount(int bits) {
    int n = 0;
    // Each step clears the lowest set bit, so 1100 in binary takes two steps.
    for (; bits; bits &= bits - 1)
        ++n;
    return n;
}

// Whether a column of this type can have exactly these categories filled:
// a forced column fills its playable categories in order.
bool reachable(int columnType, int filled, int playable) {
    if (columnType != Downward && columnType != Upward)
        return true;
    // Walks in the order of filling. Going down, ones filled, twos empty and threes filled is
    // refused, unless twos are not playable and so skipped.
    bool emptySeen = false;
    for (int i = 0; i < kCategoryCount; ++i) {
        int c = columnType == Downward ? i : kCategoryCount - 1 - i;
        if (!((playable >> c) & 1))
            continue;
        bool isFilled = (filled >> c) & 1;
        if (isFilled && emptySeen)
            return false;
        emptySeen |= !isFilled;
    }
    return true;
}

} // namespace

int openCategories(int columnType, int filled) {
    int empty = ColumnState::kAllFilled & ~filled;
    // The upward search below needs a set bit to stop at; with none it would loop forever.
    if (empty == 0)
        return 0;
    // Isolates the lowest set bit: with 1100 empty, the result is 0100.
    if (columnType == Downward)
        return empty & -empty;
    if (columnType == Upward) {
        int highest = 1 << (kCategoryCount - 1);
        while (!(empty & highest))
            highest >>= 1;
        return highest;
    }
    return empty;
}

template <class Value> double ColumnValues<Value>::valueOf(const ColumnState& state) const {
    // An empty table has no values, so every state gives NaN there instead of a read past the end.
    int i = ColumnIndex::get().indexOf(state);
    return i < 0 || i >= static_cast<int>(values.size()) ? NAN : values[i];
}

// The member is defined in a source file, so both value types are instantiated here for other
// files to link against.
template struct ColumnValues<double>;
template struct ColumnValues<float>;

// Unplayed categories hold 0, which counts as filled and adds nothing to the upper total.
ColumnState startState(int playable) {
    int unplayed = ColumnState::kAllFilled & ~playable;
    int cells[kCellCount];
    for (int c = 0; c < kCellCount; ++c)
        cells[c] = c < kCategoryCount && ((unplayed >> c) & 1) ? 0 : -1;
    return ColumnState::of(cells);
}

ColumnTable solveColumn(int columnType, int playable, int threads) {
    ColumnTable table;
    table.columnType = columnType;
    // Sized once before any thread starts, so elements can be written without the vector moving.
    // States that are not solved keep 0.
    table.values.assign(ColumnIndex::get().size(), 0.0);
    int unplayed = ColumnState::kAllFilled & ~playable;
    std::vector<std::vector<int>> byCount(kCategoryCount + 1);
    for (int filled = 0; filled <= ColumnState::kAllFilled; ++filled)
        if ((filled & unplayed) == unplayed && reachable(columnType, filled, playable))
            byCount[popCount(filled)].push_back(filled);
    // With no worker the levels would be left unsolved.
    threads = std::max(1, threads);
    for (int n = kCategoryCount; n >= 0; --n) {
        const std::vector<int>& level = byCount[n];
        std::vector<std::thread> workers;
        for (int w = 0; w < threads; ++w)
            workers.emplace_back([&, w] {
                // w is captured by value because the loop goes on changing it. Each worker builds
                // its own solver and shares the table.
                StateSolver solver(columnType, table);
                // Takes every threads-th set: of 4 workers, number 1 solves sets 1, 5, 9 and so
                // on. Workers beyond the level's size do nothing.
                for (size_t i = w; i < level.size(); i += threads)
                    solver.solveFilled(level[i]);
            });
        // All workers must finish before the next level reads these values.
        for (std::thread& worker : workers)
            worker.join();
    }
    return table;
}
