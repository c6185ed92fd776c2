/*
 * Checks the tables that solveColumn builds by comparing the value of a column's start with an
 * exhaustive calculation of the same column. The calculation recurses: a column's value is that of
 * its next turn, a turn averages over the dice, a decision takes the best of filling a cell or
 * throwing again, and a fill leads back to the column's value. It ends when both totals are
 * filled. Scoring goes through commitCell on a real sheet, and a memo of turns already valued
 * keeps the recursion affordable.
 */
#include "game/GameState.h"
#include "game/expert/ColumnTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

// Plays one column of a few categories by brute force: every ordered
// outcome of the dice, every subset of them set aside, every cell, scored by
// filling a real sheet. Its expected column total checks the tables.
class BruteForceColumn {
  public:
    BruteForceColumn(int type, int playable) : type_(type), playable_(playable) {
        game_.settings.playerCount = 1;
        game_.settings.columnCount = 1;
        game_.settings.columnTypes[0] = type;
        game_.currentPlayer = 0;
        newSheets(game_);
    }

    double value() {
        Cells cells;
        // Categories outside the mask start at 0 and so count as already filled. Open ones start
        // at -1, as do the totals that columnValue watches to see the end.
        for (int c = 0; c < kCellCount; ++c)
            cells.cell[c] = c < kCategoryCount && !((playable_ >> c) & 1) ? 0 : -1;
        cells.cell[CellCoef1] = cells.cell[CellCoef2] = 1;
        return columnValue(cells);
    }

  private:
    struct Cells {
        int cell[kCellCount];
    };

    double columnValue(const Cells& cells) {
        if (cells.cell[CellTotal1] != -1 && cells.cell[CellTotal2] != -1)
            return cells.cell[CellTotal1] + cells.cell[CellTotal2] + cells.cell[CellBonus];
        return turn(cells, 1, {}, -1);
    }

    // Packs a turn's state into mixed-radix digits so that different states get different keys.
    // This needs cell values below 127 and at most five kept dice of a face. Six playable
    // categories still fit in 64 bits (42 bits of cells, under 16 of dice, 6 of the rest); a
    // seventh would wrap. The column type and mask are absent, so a memo serves one instance only.
    uint64_t key(const Cells& cells, int throwNumber, const std::vector<int>& kept,
                 int announced) const {
        uint64_t k = 0;
        for (int c = 0; c < kCategoryCount; ++c)
            if ((playable_ >> c) & 1)
                k = k * 128 + static_cast<uint64_t>(cells.cell[c] + 1);
        int counts[7] = {};
        for (int face : kept)
            ++counts[face];
        for (int face = 1; face <= 6; ++face)
            k = k * 6 + counts[face];
        return (k * 4 + throwNumber) * 16 + static_cast<uint64_t>(announced + 1);
    }

    // Throw the dice not kept, every ordered outcome alike.
    double turn(const Cells& cells, int throwNumber, const std::vector<int>& kept, int announced) {
        uint64_t k = key(cells, throwNumber, kept, announced);
        auto found = memo_.find(k);
        if (found != memo_.end())
            return found->second;
        const int rolled = kDiceCount - static_cast<int>(kept.size());
        int outcomes = 1;
        for (int i = 0; i < rolled; ++i)
            outcomes *= 6;
        double sum = 0;
        for (int o = 0; o < outcomes; ++o) {
            std::vector<int> faces = kept;
            // The outcome number is read as base 6 digits, one per die: with two dice thrown,
            // outcome 8 gives faces 3 and 2. With every die kept there is a single outcome, the
            // kept faces themselves.
            for (int i = 0, rest = o; i < rolled; ++i, rest /= 6)
                faces.push_back(rest % 6 + 1);
            sum += decide(cells, throwNumber, kept, faces, announced);
        }
        return memo_[k] = sum / outcomes;
    }

    bool fillable(const Cells& cells, int category, int announced) const {
        if (cells.cell[category] != -1)
            return false;
        // Closed categories hold 0, so they never block a forced order: with fours, fives and
        // sixes open, a downward column accepts only the fours first. Dry has no case here, since
        // commitCell receives the throw count through fill.
        switch (type_) {
        case Announced:
            return category == announced;
        case Downward:
            return std::all_of(cells.cell, cells.cell + category, [](int v) { return v != -1; });
        case Upward:
            return std::all_of(cells.cell + category + 1, cells.cell + kCategoryCount,
                               [](int v) { return v != -1; });
        default:
            return true;
        }
    }

    double fill(const Cells& cells, int throwNumber, const std::vector<int>& faces, int category) {
        std::copy(cells.cell, cells.cell + kCellCount, game_.players[0].sheet.cells[0]);
        game_.throwsLeft = 3 - throwNumber;
        int dice[kDiceCount];
        std::copy(faces.begin(), faces.end(), dice);
        commitCell(game_, dice, 0, category);
        // The sheet in game_ is shared by the whole recursion, so the result is copied out before
        // columnValue goes deeper and overwrites it.
        Cells next;
        std::copy(game_.players[0].sheet.cells[0], game_.players[0].sheet.cells[0] + kCellCount,
                  next.cell);
        return columnValue(next);
    }

    double decide(const Cells& cells, int throwNumber, const std::vector<int>& kept,
                  const std::vector<int>& faces, int announced) {
        double best = -1;
        // The announcement is chosen after seeing the first throw, so each open cell is tried as
        // the announced one. The inner call may then fill it at once or throw again for it.
        if (type_ == Announced && announced == -1) {
            for (int c = 0; c < kCategoryCount; ++c)
                if (cells.cell[c] == -1)
                    best = std::max(best, decide(cells, throwNumber, kept, faces, c));
            return best;
        }
        for (int c = 0; c < kCategoryCount; ++c)
            if (fillable(cells, c, announced))
                best = std::max(best, fill(cells, throwNumber, faces, c));
        if (throwNumber == 3)
            return best;
        const int rolled = kDiceCount - static_cast<int>(kept.size());
        // Only dice just thrown are chosen from; those set aside earlier stay aside. They lead the
        // faces list, so with two kept, subset 5 (binary 101) adds faces[2] and faces[4].
        for (int subset = 0; subset < (1 << rolled); ++subset) {
            std::vector<int> next = kept;
            for (int i = 0; i < rolled; ++i)
                if ((subset >> i) & 1)
                    next.push_back(faces[kept.size() + i]);
            std::sort(next.begin(), next.end());
            best = std::max(best, turn(cells, throwNumber + 1, next, announced));
        }
        return best;
    }

    int type_, playable_;
    GameState game_;
    std::unordered_map<uint64_t, double> memo_;
};

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
// The feature test is nested because a preprocessor without __has_feature could not parse its call
// in the same condition.
constexpr bool kSanitized = false;
#endif

int bits(std::initializer_list<int> categories) {
    int mask = 0;
    for (int c : categories)
        mask |= 1 << c;
    return mask;
}

// Small columns whose rules differ: the turn's choice of cell, the dry and
// announced turns, the order of a forced column, the MINI/MAXI pair and the
// bonus of the faces' cells (fours, fives and sixes can reach 60 and 70).
TEST(ExpertStrategyTest, TablesAgreeWithBruteForceOnSmallColumns) {
    struct Case {
        int type;
        int playable;
    };
    const Case cases[] = {
        {Free, bits({CellSixes, CellYam})},
        {Announced, bits({CellSixes, CellFull})},
        {Free, bits({CellMini, CellMaxi})},
        {Dry, bits({CellMini, CellMaxi})},
        {Announced, bits({CellMini, CellMaxi})},
        {Downward, bits({CellOnes + 3, CellOnes + 4, CellSixes})},
        {Upward, bits({CellMini, CellMaxi, CellSuite})},
    };
    // The brute force is slow under the sanitizers: there, the first two
    // columns exercise the same solver code.
    const size_t count = kSanitized ? 2 : sizeof cases / sizeof cases[0];
    for (const Case& c : std::vector<Case>(cases, cases + count)) {
        ColumnTable table = solveColumn(c.type, c.playable);
        BruteForceColumn brute(c.type, c.playable);
        // Both sides are expected column totals; the tolerance absorbs rounding from adding in
        // different orders.
        EXPECT_NEAR(table.valueOf(startState(c.playable)), brute.value(), 1e-9)
            << "type " << c.type << " categories " << std::hex << c.playable;
    }
}

} // namespace
