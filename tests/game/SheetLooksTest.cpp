#include "game/SheetLooks.h"
#include "FlowFixture.h"

#include <algorithm>
#include <string>

namespace {

// One letter per look, as the tables below write a column's thirteen cells.
char letterOf(CellLook look) {
    return "oOAF-"[static_cast<int>(look)];
}

class SheetLooksTest : public FlowFixture {
  protected:
    // The looks column c (from 1) shows, read back from its cells' colours.
    std::string shownLooks(int c) {
        std::string looks;
        for (int k = 0; k < kCategoryCount; ++k) {
            const float* channels =
                find("TXT_COL" + std::to_string(c) + "_" + cellKey(k))->channels + COLOR_R;
            char letter = '?';
            for (CellLook look : {CellLook::Open, CellLook::Offered, CellLook::Announced,
                                  CellLook::Filled, CellLook::Unavailable})
                if (std::equal(channels, channels + 4, GamePresenter::lookColour(look)))
                    letter = letterOf(look);
            looks += letter;
        }
        return looks;
    }
};

struct LooksCase {
    int type;
    const char* filledKey; // the cell the turn fills
    // Column 1's looks at each step of a human turn of two throws.
    const char* beforeThrow;
    const char* firstOffer;
    const char* secondInHand;
    const char* secondOffer;
    const char* afterFill;
    const char* nextTurn;
};

class SheetLooksByColumn : public SheetLooksTest,
                           public ::testing::WithParamInterface<LooksCase> {};

// A human turn through every phase: the dice in the hand, the first offer,
// the second throw in the hand, its offer, the fill, and the next turn.
TEST_P(SheetLooksByColumn, FollowTheTurn) {
    const LooksCase& c = GetParam();
    setUp({0}, {c.type, Free}); // a free column keeps another throw worth taking
    flow.newGame();
    EXPECT_EQ(shownLooks(1), c.beforeThrow);
    humanThrow({1, 2, 3, 4, 6});
    if (c.type == Announced) {
        flow.gameClick(0, 0); // the announcement notice
        EXPECT_EQ(shownLooks(1), c.firstOffer);
        flow.gameActivation("BUT_COL1_SUITE");
    } else {
        EXPECT_EQ(shownLooks(1), c.firstOffer);
    }
    flow.gameActivation("BUT_NXTSHOOT");
    ASSERT_EQ(flow.phase(), TurnPhase::Throw);
    EXPECT_EQ(shownLooks(1), c.secondInHand);
    humanThrow({1, 2, 3, 4, 5});
    EXPECT_EQ(shownLooks(1), c.secondOffer);
    flow.gameActivation(std::string("BUT_COL1_") + c.filledKey);
    ASSERT_TRUE(flow.cellChosen());
    EXPECT_EQ(shownLooks(1), c.afterFill);
    flow.gameClick(0, 0);
    EXPECT_EQ(shownLooks(1), c.nextTurn);
}

std::string nameOfCase(const ::testing::TestParamInfo<LooksCase>& info) {
    const char* names[] = {"Dry", "Announced", "Downward", "Upward", "Free"};
    return names[info.param.type];
}

// Columns: 1 2 3 4 5 6 MINI MAXI FULL CARRE SUITE EIGHT YAM.
INSTANTIATE_TEST_SUITE_P(
    EveryColumnType, SheetLooksByColumn,
    ::testing::Values(LooksCase{Dry, "1", "ooooooooooooo", "OOOOOOOOOOOOO", "ooooooooooooo",
                                "OOOOOOOOOOOOO", "Foooooooooooo", "Foooooooooooo"},
                      LooksCase{Free, "1", "ooooooooooooo", "OOOOOOOOOOOOO", "ooooooooooooo",
                                "OOOOOOOOOOOOO", "Foooooooooooo", "Foooooooooooo"},
                      LooksCase{Downward, "1", "o------------", "O------------", "o------------",
                                "O------------", "Fo-----------", "Fo-----------"},
                      LooksCase{Upward, "YAM", "------------o", "------------O", "------------o",
                                "------------O", "-----------oF", "-----------oF"},
                      // Announced on the first throw: the announcement holds the turn.
                      LooksCase{Announced, "SUITE", "ooooooooooooo", "OOOOOOOOOOOOO",
                                "----------A--", "----------A--", "----------F--",
                                "ooooooooooFoo"}),
    nameOfCase);

// An announced column with nothing announced cannot be filled after the
// first throw; another column of the sheet still can.
TEST_F(SheetLooksTest, AnAnnouncedColumnClosesAfterTheFirstThrow) {
    setUp({0}, {Free, Announced});
    flow.newGame();
    humanThrow({1, 2, 3, 4, 6});
    flow.gameClick(0, 0); // the announcement notice
    flow.gameActivation("BUT_NXTSHOOT");
    ASSERT_EQ(flow.phase(), TurnPhase::Throw);
    EXPECT_EQ(shownLooks(1), "ooooooooooooo");
    EXPECT_EQ(shownLooks(2), "-------------");
    humanThrow({1, 2, 3, 4, 5});
    EXPECT_EQ(shownLooks(1), "OOOOOOOOOOOOO");
    EXPECT_EQ(shownLooks(2), "-------------");
}

// The computer's sheet shows no offer; the cell it fills is lit until its
// turn passes.
TEST_F(SheetLooksTest, TheComputersFillIsLitUntilItsTurnPasses) {
    setUp({1, 0}, {Free});
    flow.newGame();
    while (!flow.cellChosen() && flow.computerPlaying())
        flow.gameUpdate(GameFlow::kComputerPause);
    ASSERT_TRUE(flow.cellChosen());
    std::vector<std::string> lit;
    for (int k = 0; k < kCategoryCount; ++k) {
        std::string button = std::string("BUT_COL1_") + cellKey(k);
        if (visible(button)) {
            lit.push_back(button);
            EXPECT_FALSE(active(button)) << "the human cannot press the computer's cell";
            EXPECT_NE(cell(0, 0, k), -1);
        }
    }
    EXPECT_EQ(lit.size(), 1u);
    std::string looks = shownLooks(1);
    EXPECT_EQ(std::count(looks.begin(), looks.end(), 'F'), 1) << looks;
    runComputers();
    EXPECT_TRUE(offeredCells().empty());
    for (const std::string& button : lit)
        EXPECT_FALSE(visible(button)) << "lit after the turn passed";
}

// After every fill each section's total and the grand total show the sum so
// far; the last fill shows the game's final grand total.
TEST_F(SheetLooksTest, TotalsGrowWithEveryFill) {
    setUp({0}, {Free, Downward});
    flow.newGame();
    int turn = 0;
    while (!flow.finished() && turn < 30) {
        int a = turn % 6 + 1;
        humanThrow({a, a, a, (turn + 2) % 6 + 1, 6});
        if (flow.phase() == TurnPhase::Notice)
            flow.gameClick(0, 0);
        std::vector<std::string> offer = offeredCells();
        ASSERT_FALSE(offer.empty());
        // Alternate between the columns.
        flow.gameActivation(offer[turn % 2 ? 0 : offer.size() - 1]);
        int grand = 0;
        for (int c = 0; c < 2; ++c) {
            int upper = 0, lower = 0;
            bool anyUpper = false, anyLower = false;
            for (int k = 0; k < kCategoryCount; ++k) {
                int value = cell(0, c, k);
                if (value == -1)
                    continue;
                (k <= CellSixes ? upper : lower) += value;
                (k <= CellSixes ? anyUpper : anyLower) = true;
            }
            int bonus = cell(0, c, CellBonus) == -1 ? 0 : cell(0, c, CellBonus);
            grand += upper + lower + bonus;
            std::string column = "TXT_COL" + std::to_string(c + 1);
            EXPECT_EQ(text(column + "_TOT1"), anyUpper ? std::to_string(upper) : " ") << turn;
            EXPECT_EQ(text(column + "_TOT2"), anyLower ? std::to_string(lower) : " ") << turn;
        }
        EXPECT_EQ(text("TXT_TOTAL"), std::to_string(grand)) << "turn " << turn;
        flow.gameClick(0, 0);
        ++turn;
    }
    ASSERT_TRUE(flow.finished());
    EXPECT_EQ(text("TXT_TOTAL"), std::to_string(flow.game().players[0].grandTotal));
}

// The running grand total takes the bonus once earned and each column's
// coefficient, and equals the final total of a complete sheet.
TEST(RunningTotalsTest, CountBonusesAndCoefficients) {
    Settings settings;
    settings.columnCount = 2;
    Player player;
    for (auto& column : player.sheet.cells)
        for (int& value : column)
            value = -1;
    player.sheet.cells[0][CellCoef1] = 3;
    player.sheet.cells[1][CellCoef1] = 2;
    RunningTotals empty = runningTotals(player, settings);
    EXPECT_FALSE(empty.started);
    EXPECT_EQ(empty.grand, 0);

    player.sheet.cells[0][CellFull] = 28;
    player.sheet.cells[1][CellOnes] = 3;
    RunningTotals partial = runningTotals(player, settings);
    EXPECT_TRUE(partial.started);
    EXPECT_FALSE(partial.upperStarted[0]);
    EXPECT_TRUE(partial.lowerStarted[0]);
    EXPECT_TRUE(partial.upperStarted[1]);
    EXPECT_EQ(partial.lower[0], 28);
    EXPECT_EQ(partial.upper[1], 3);
    EXPECT_EQ(partial.grand, 28 * 3 + 3 * 2);

    player.sheet.cells[1][CellBonus] = 30;
    EXPECT_EQ(runningTotals(player, settings).grand, 28 * 3 + (3 + 30) * 2);
    settings.columnCount = 1;
    EXPECT_EQ(runningTotals(player, settings).grand, 28 * 3) << "a column not in play";
}

} // namespace
