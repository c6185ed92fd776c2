/*
 * Checks the score sheet's rules on a bare game state: what a throw is worth per category, which
 * cells a column offers, what a commit enters, and how totals, bonuses and coefficients come out.
 * The fixture's tests adjust the settings, lay out sheets with newSheets and write cells by hand.
 * Then buildCandidates fills the candidate list, commitCell changes the sheet, or updateTotals
 * derives the sums, which must run before a total is read. Throughout, -1 is an empty cell and 0 a
 * filled one that scored nothing.
 */
#include "game/GameState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct ScoringCase {
    int faces[5];
    int expected[kCategoryCount]; // "1".."6", MINI, MAXI, FULL, CARRE, SUITE, EIGHT, YAM
};

TEST(CategoryScoreTest, ThrowsAgainstEveryCategory) {
    // A sum of 20 scores in neither MINI nor MAXI, 21 only as MINI, 22 in both. FULL adds 20 to
    // the sum (8 gives 28), CARRE 30 (22 gives 52), SUITE 40 (15 gives 55) and YAM 60 (30 gives
    // 90). EIGHT pays 60 for a sum of 8 and 75 for a sum of 5. Five equal dice also count as FULL
    // and CARRE.
    const ScoringCase cases[] = {
        {{6, 6, 6, 6, 6}, {0, 0, 0, 0, 0, 30, 30, 30, 50, 60, 0, 0, 90}},
        {{1, 1, 2, 2, 2}, {2, 6, 0, 0, 0, 0, 0, 0, 28, 0, 0, 60, 0}},
        {{2, 3, 4, 5, 6}, {0, 2, 3, 4, 5, 6, 0, 0, 0, 0, 60, 0, 0}},
        {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 55, 0, 0}},
        {{1, 2, 3, 4, 6}, {1, 2, 3, 4, 0, 6, 0, 0, 0, 0, 0, 0, 0}},
        {{5, 5, 5, 5, 2}, {0, 2, 0, 0, 20, 0, 22, 22, 0, 52, 0, 0, 0}},
        {{1, 1, 1, 1, 1}, {5, 0, 0, 0, 0, 0, 0, 0, 25, 35, 0, 75, 65}},
        {{1, 1, 1, 1, 4}, {4, 0, 0, 4, 0, 0, 0, 0, 0, 38, 0, 60, 0}},
        {{3, 3, 4, 5, 6}, {0, 0, 6, 4, 5, 6, 21, 0, 0, 0, 0, 0, 0}},
        {{3, 3, 3, 6, 6}, {0, 0, 9, 0, 0, 12, 21, 0, 41, 0, 0, 0, 0}},
    };
    for (const ScoringCase& c : cases)
        for (int category = 0; category < kCategoryCount; ++category)
            EXPECT_EQ(categoryScore(c.faces, category), c.expected[category])
                << "faces " << c.faces[0] << c.faces[1] << c.faces[2] << c.faces[3] << c.faces[4]
                << " category " << cellKey(category);
    // An index outside 0 to 12 answers -1, not 0, so it cannot pass for a throw that scores
    // nothing.
    const int any[5] = {1, 2, 3, 4, 5};
    EXPECT_EQ(categoryScore(any, 13), -1);
    EXPECT_EQ(categoryScore(any, -1), -1);
}

class SheetTest : public ::testing::Test {
  protected:
    // Two throws left is the state right after the first throw. The settings come before newSheets
    // because it reads them.
    void SetUp() override {
        state.settings.playerCount = 2;
        state.settings.columnCount = 1;
        state.settings.columnTypes[0] = Free;
        newSheets(state);
        state.currentPlayer = 0;
        state.throwsLeft = 2;
    }
    // Points into the current player's live sheet, so a write through it skips the rules
    // commitCell applies.
    int* column(int c = 0) { return state.current().sheet.cells[c]; }
    std::vector<std::pair<int, int>> offered() { // (category, score) in list order
        std::vector<std::pair<int, int>> result;
        for (int i = 0; i < state.candidates.count; ++i)
            result.push_back({state.candidates.items[i].category, state.candidates.items[i].score});
        return result;
    }
    GameState state;
};

TEST_F(SheetTest, PairRuleInPreviewAndCommit) {
    const int sum25[5] = {5, 5, 5, 5, 5};
    const int sum24[5] = {4, 5, 5, 5, 5};
    column()[CellMaxi] = 25;
    buildCandidates(state, sum25);
    auto list = offered();
    EXPECT_NE(std::find(list.begin(), list.end(), std::make_pair(int(CellMini), 25)), list.end())
        << "MINI equal to MAXI is previewed as its value";
    // The preview shows the tie as 25 but the commit enters 0: MINI has to be strictly below MAXI
    // to count, as the 24 below is.
    commitCell(state, sum25, 0, CellMini);
    EXPECT_EQ(column()[CellMini], 0); // entered as 0
    column()[CellMini] = -1;
    commitCell(state, sum24, 0, CellMini);
    EXPECT_EQ(column()[CellMini], 24);

    const int sum22[5] = {2, 5, 5, 5, 5};
    // With both cells empty there is no partner to compare with, so MAXI keeps its 22; against a
    // MINI of 22 the tie then enters 0.
    column()[CellMini] = column()[CellMaxi] = -1;
    commitCell(state, sum22, 0, CellMaxi);
    EXPECT_EQ(column()[CellMaxi], 22);
    column()[CellMaxi] = -1;
    column()[CellMini] = 22;
    commitCell(state, sum22, 0, CellMaxi);
    EXPECT_EQ(column()[CellMaxi], 0);
    // A MAXI previewed below a set MINI scores nothing.
    column()[CellMaxi] = -1;
    column()[CellMini] = 24;
    buildCandidates(state, sum22);
    for (auto [category, score] : offered()) {
        if (category == CellMaxi) {
            EXPECT_EQ(score, 0) << "MAXI below MINI";
        }
    }
}

TEST_F(SheetTest, BonusThresholds) {
    // Pairs of upper total and bonus, trying both sides of each step: 59 earns nothing and 60
    // earns 30, 69 still earns 30 and 70 earns 60, 79 still earns 60 and 80 earns 90.
    const int thresholds[][2] = {{59, 0},  {60, 30}, {69, 30}, {70, 60},
                                 {79, 60}, {80, 90}, {95, 90}};
    for (auto [total, bonus] : thresholds) {
        // Five cells hold 1 and the first takes the rest, so 59 is 54 + 5. The lower cells stay
        // empty: the upper total and its bonus do not wait for a complete column.
        column()[0] = total - 5, column()[1] = column()[2] = column()[3] = column()[4] = 1;
        column()[5] = 1;
        updateTotals(state);
        EXPECT_EQ(column()[CellTotal1], total);
        EXPECT_EQ(column()[CellBonus], bonus) << total;
    }
}

TEST_F(SheetTest, GrandTotalWithCoefficients) {
    state.settings.columnCount = 2;
    const int totals[2] = {200, 150}, coefficients[2] = {2, 3};
    for (int c = 0; c < 2; ++c) {
        // Zeros complete the column and keep its upper total below any bonus, so the YAM cell
        // alone carries the column's sum.
        for (int j = 0; j < kCategoryCount; ++j)
            column(c)[j] = 0;
        column(c)[CellYam] = totals[c];
        column(c)[CellCoef1] = column(c)[CellCoef2] = coefficients[c];
    }
    column(1)[CellYam] = -1;
    updateTotals(state);
    EXPECT_EQ(state.current().grandTotal, -1); // column 2 incomplete
    column(1)[CellYam] = totals[1];
    updateTotals(state);
    EXPECT_EQ(column(0)[CellBonus], 0);
    // 200 * 2 + 150 * 3 = 400 + 450.
    EXPECT_EQ(state.current().grandTotal, 850);
}

TEST_F(SheetTest, CandidatesPerColumnType) {
    const int faces[5] = {3, 3, 3, 6, 6};
    state.settings.columnTypes[0] = Downward;
    // With the ones to fours set, the one offer is the next cell down, the fives (4), worth 0 for
    // a throw without a 5.
    for (int j = 0; j < 4; ++j)
        column()[j] = 1;
    buildCandidates(state, faces);
    EXPECT_EQ(offered(), (std::vector<std::pair<int, int>>{{4, 0}}));
    column()[CellYam] = 5;
    buildCandidates(state, faces);
    EXPECT_TRUE(offered().empty()); // a downward column ends with its YAM

    newSheets(state);
    state.settings.columnTypes[0] = Upward;
    // A cell filled with 0 still counts as set, so the upward column moves past YAM and EIGHT (11)
    // to SUITE (10).
    column()[CellYam] = column()[11] = 0;
    buildCandidates(state, faces);
    EXPECT_EQ(offered(), (std::vector<std::pair<int, int>>{{10, 0}}));

    newSheets(state);
    state.settings.columnTypes[0] = Dry;
    // After a second throw a dry column still offers its cells, but at 0. The commit below
    // likewise enters 0 in the threes, where 3, 3, 3 would have been worth 9.
    state.throwsLeft = 1;
    buildCandidates(state, faces);
    EXPECT_EQ(state.candidates.count, kCategoryCount);
    for (auto [category, score] : offered())
        EXPECT_EQ(score, 0) << category;
    commitCell(state, faces, 0, 2);
    EXPECT_EQ(column()[2], 0);

    // The sheet is kept from the dry case, with its threes filled, which is why the full offer
    // below has 12 cells and not 13.
    state.settings.columnTypes[0] = Announced;
    buildCandidates(state, faces);
    EXPECT_TRUE(offered().empty()); // only right after the first throw
    state.throwsLeft = 2;
    buildCandidates(state, faces);
    EXPECT_EQ(state.candidates.count, kCategoryCount - 1);
    // An announcement narrows the column to that one cell, even with no throw left: FULL at 21 +
    // 20 = 41.
    state.announcedColumn = 0, state.announcedCategory = 8;
    state.throwsLeft = 0;
    buildCandidates(state, faces);
    EXPECT_EQ(offered(), (std::vector<std::pair<int, int>>{{8, 41}}));
}

TEST_F(SheetTest, CandidatesSortByScoreThenCategoryThenColumn) {
    state.settings.columnCount = 2;
    state.settings.columnTypes[1] = Free;
    newSheets(state);
    const int faces[5] = {3, 3, 3, 6, 6};
    buildCandidates(state, faces);
    ASSERT_EQ(state.candidates.count, 26);
    const Candidate* items = state.candidates.items;
    EXPECT_EQ(items[0].category, 8); // FULL 41 in column 1 before column 2
    EXPECT_EQ(items[0].column, 0);
    EXPECT_EQ(items[1].category, 8);
    EXPECT_EQ(items[1].column, 1);
    // Checking neighbours proves the whole order, and the strict comparison also rules out the
    // same cell listed twice.
    for (int i = 1; i < state.candidates.count; ++i) {
        const Candidate &a = items[i - 1], &b = items[i];
        EXPECT_TRUE(a.score > b.score ||
                    (a.score == b.score && (a.category < b.category ||
                                            (a.category == b.category && a.column < b.column))));
    }
    // A complete column offers nothing.
    for (int j = 0; j < kCategoryCount; ++j)
        column(1)[j] = 0;
    updateTotals(state);
    buildCandidates(state, faces);
    EXPECT_EQ(state.candidates.count, 13);
}

TEST_F(SheetTest, CoefficientsFromSingleDieThrows) {
    state.settings.useCoefficients = 1;
    state.settings.columnCount = 3;
    newSheets(state);
    EXPECT_EQ(column()[CellCoef1], -1);
    const int faceToCoefficient[][2] = {{5, 2}, {6, 3}, {4, 1}};
    // Each call serves the first column whose coefficient is still -1, so the throws of 5, 6 and 4
    // land in columns 0, 1 and 2.
    for (int c = 0; c < 3; ++c) {
        assignCoefficient(state, faceToCoefficient[c][0]);
        EXPECT_EQ(column(c)[CellCoef1], faceToCoefficient[c][1]);
        EXPECT_EQ(column(c)[CellCoef2], faceToCoefficient[c][1]);
    }
    assignCoefficient(state, 3); // every column has one: nothing changes
    EXPECT_EQ(column(0)[CellCoef1], 2);

    state.settings.useCoefficients = 0;
    // Coefficients are laid out by newSheets, so a changed option needs a new call. With the
    // option off, columns in play get 1, which leaves their sums unscaled, while the third seat of
    // a game for two stays at -1.
    newSheets(state);
    EXPECT_EQ(column(2)[CellCoef1], 1);
    EXPECT_EQ(state.players[2].sheet.cells[0][CellCoef1], -1); // not playing
}

// Both directions of the MINI / MAXI rule, in the preview and at the commit,
// with the other cell in the same column or in the next one.
TEST_F(SheetTest, PairRuleBothWaysInPreviewAndCommit) {
    struct Case {
        const char* name;
        int category, otherValue;
        bool otherInNextColumn;
        int faces[5];
        // preview is what buildCandidates lists and commit what commitCell enters. They differ
        // only in the two tie rows, where the value is shown but 0 goes into the cell.
        int preview, commit;
    };
    const Case cases[] = {
        {"MINI below MAXI", CellMini, 25, false, {4, 5, 5, 5, 5}, 24, 24},
        {"MINI equal to MAXI", CellMini, 25, false, {5, 5, 5, 5, 5}, 25, 0},
        {"MINI above MAXI", CellMini, 24, false, {5, 5, 5, 5, 5}, 0, 0},
        {"MINI, MAXI empty", CellMini, -1, false, {5, 5, 5, 5, 5}, 25, 25},
        {"MINI, MAXI of another column", CellMini, 22, true, {5, 5, 5, 5, 5}, 25, 25},
        {"MAXI above MINI", CellMaxi, 22, false, {3, 5, 5, 5, 5}, 23, 23},
        {"MAXI equal to MINI", CellMaxi, 22, false, {2, 5, 5, 5, 5}, 22, 0},
        {"MAXI below MINI", CellMaxi, 24, false, {3, 5, 5, 5, 5}, 0, 0},
        {"MAXI, MINI empty", CellMaxi, -1, false, {2, 5, 5, 5, 5}, 22, 22},
        {"MAXI, MINI of another column", CellMaxi, 25, true, {3, 5, 5, 5, 5}, 23, 23},
    };
    state.settings.columnCount = 2;
    state.settings.columnTypes[1] = Free;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newSheets(state);
        int other = c.category == CellMini ? CellMaxi : CellMini;
        column(c.otherInNextColumn ? 1 : 0)[other] = c.otherValue;
        buildCandidates(state, c.faces);
        // No score is -2, so a cell missing from the offer fails the check.
        int previewed = -2;
        for (int i = 0; i < state.candidates.count; ++i) {
            const Candidate& candidate = state.candidates.items[i];
            // The column has to match too, since the other column's score can differ: with MAXI 22
            // set there, a MINI of 25 is lost in that column but stands in column 0.
            if (candidate.column == 0 && candidate.category == c.category)
                previewed = candidate.score;
        }
        EXPECT_EQ(previewed, c.preview);
        commitCell(state, c.faces, 0, c.category);
        EXPECT_EQ(column()[c.category], c.commit);
    }
}

// Faces 3, 3, 3, 6, 6 score: "3" 9, "6" 12, MINI 21, FULL 41, the rest 0.
// What each column type offers, by throws left and cells already set.
TEST_F(SheetTest, EachColumnTypeOffersItsCells) {
    const int faces[5] = {3, 3, 3, 6, 6};
    const std::vector<int> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    struct Case {
        const char* name;
        ColumnType type;
        int throwsLeft;
        std::vector<int> setCells;
        int announced; // category, or -1
        std::vector<int> offered;
        bool scored; // false: every offer scores 0
    };
    // An ordered column offers its first empty cell counted from its starting end: with the ones
    // and threes set, a downward column offers the twos. Once the cell at its far end is set it
    // offers nothing, whatever is still empty.
    const Case cases[] = {
        {"free after the first throw", Free, 2, {}, -1, all, true},
        {"free after the last throw", Free, 0, {}, -1, all, true},
        {"dry after the first throw", Dry, 2, {}, -1, all, true},
        {"dry after the second throw", Dry, 1, {}, -1, all, false},
        {"dry after the last throw", Dry, 0, {}, -1, all, false},
        {"announced after the first throw", Announced, 2, {}, -1, all, true},
        {"announced later, nothing announced", Announced, 1, {}, -1, {}, true},
        {"announced later, FULL announced", Announced, 0, {}, CellFull, {CellFull}, true},
        {"downward, empty", Downward, 1, {}, -1, {CellOnes}, true},
        {"downward, first four set", Downward, 1, {0, 1, 2, 3}, -1, {4}, true},
        {"downward, a gap stays behind", Downward, 1, {0, 2}, -1, {1}, true},
        {"downward, YAM set", Downward, 1, {CellYam}, -1, {}, true},
        {"upward, empty", Upward, 1, {}, -1, {CellYam}, true},
        {"upward, YAM and EIGHT set", Upward, 1, {CellYam, CellEight}, -1, {CellSuite}, true},
        {"upward, a gap stays behind", Upward, 1, {CellYam, CellSuite}, -1, {CellEight}, true},
        {"upward, first cell set", Upward, 1, {CellOnes}, -1, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newSheets(state);
        state.settings.columnTypes[0] = c.type;
        state.throwsLeft = c.throwsLeft;
        state.announcedColumn = c.announced < 0 ? -1 : 0;
        state.announcedCategory = c.announced;
        // Any value but -1 marks a cell as set. No case sets MINI or MAXI, so the pair rule leaves
        // the scores compared below alone.
        for (int cell : c.setCells)
            column()[cell] = 1;
        buildCandidates(state, faces);
        std::vector<int> offeredCells;
        for (auto [category, score] : offered()) {
            offeredCells.push_back(category);
            EXPECT_EQ(score, c.scored ? categoryScore(faces, category) : 0) << category;
        }
        // Candidates come ordered by score, while the expected lists are in category order.
        std::sort(offeredCells.begin(), offeredCells.end());
        EXPECT_EQ(offeredCells, c.offered);
    }
}

// The value a commit enters: a dry column keeps it only right after the
// first throw; the other types always.
TEST_F(SheetTest, CommitEntersTheValueTheColumnTypeAllows) {
    const int faces[5] = {3, 3, 3, 6, 6}; // "6" scores 12
    struct Case {
        ColumnType type;
        int throwsLeft;
        int entered;
    };
    const Case cases[] = {{Dry, 2, 12},  {Dry, 1, 0},        {Dry, 0, 0},       {Free, 1, 12},
                          {Free, 0, 12}, {Announced, 0, 12}, {Downward, 0, 12}, {Upward, 1, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.throwsLeft << " left");
        newSheets(state);
        state.settings.columnTypes[0] = c.type;
        state.throwsLeft = c.throwsLeft;
        // commitCell does not hold the cell against the offer: the sixes go into an empty downward
        // or upward column, where buildCandidates lists only the ones or the YAM. Keeping to
        // offered cells is the caller's part.
        commitCell(state, faces, 0, CellSixes);
        EXPECT_EQ(column()[CellSixes], c.entered);
    }
}

} // namespace
