#include "FlowFixture.h"

#include <string>

namespace {

class ScoreboardTest : public FlowFixture {
  protected:
    // Fills the first cell on offer after a throw of these faces.
    void humanTurn(const std::array<int, kDiceCount>& faces, const std::string& cellButton) {
        humanThrow(faces);
        flow.gameActivation(cellButton);
        ASSERT_TRUE(flow.cellChosen());
        flow.gameClick(0, 0);
    }
};

// Every seat shows its name and running total, the current one marked, and
// a new turn says whose it is until the dice leave the hand.
TEST_F(ScoreboardTest, ShowsEverySeatAndWhoseTurnItIs) {
    setUp({0, 0}, {Free});
    flow.newGame();
    EXPECT_TRUE(visible("BUT_BOARD2"));
    EXPECT_FALSE(visible("BUT_BOARD3")) << "an empty seat";
    EXPECT_EQ(text("TXT_BOARD_NAME2"), "P2");
    EXPECT_EQ(text("TXT_BOARD_SCORE1"), "0");
    EXPECT_TRUE(visible("GRA_BOARD_TURN1"));
    EXPECT_FALSE(visible("GRA_BOARD_TURN2"));
    EXPECT_TRUE(visible("TXT_HANDOVER"));
    EXPECT_EQ(text("TXT_HANDOVER"), "P1's turn");
    flow.gameClick(0, 0); // release
    EXPECT_FALSE(visible("TXT_HANDOVER"));
    flow.gameUpdate(16);
    settle({5, 5, 5, 1, 2});
    flow.gameActivation("BUT_COL1_5");
    EXPECT_EQ(text("TXT_BOARD_SCORE1"), "15");
    flow.gameClick(0, 0); // hand over
    EXPECT_EQ(text("TXT_HANDOVER"), "P2's turn");
    EXPECT_TRUE(visible("TXT_HANDOVER"));
    EXPECT_FALSE(visible("GRA_BOARD_TURN1"));
    EXPECT_TRUE(visible("GRA_BOARD_TURN2"));
    humanTurn({6, 6, 6, 6, 1}, "BUT_COL1_6");
    EXPECT_EQ(text("TXT_BOARD_SCORE2"), "24");
    EXPECT_EQ(text("TXT_BOARD_SCORE1"), "15");
}

// A press on an opponent's seat shows that sheet with nothing on offer;
// a press on one's own seat brings back the turn's offer.
TEST_F(ScoreboardTest, APressOnASeatShowsItsSheet) {
    setUp({0, 0}, {Free});
    flow.newGame();
    humanTurn({5, 5, 5, 1, 2}, "BUT_COL1_5");
    humanThrow({6, 6, 6, 6, 1});
    ASSERT_EQ(offeredCells().size(), 13u);
    EXPECT_EQ(text("TXT_COL1_5"), "0") << "P2's candidate for the fives";

    flow.gameActivation("BUT_BOARD1");
    EXPECT_TRUE(offeredCells().empty());
    EXPECT_TRUE(visible("MENU_GRID"));
    EXPECT_EQ(text("TXT_COL1_5"), "15");
    EXPECT_EQ(text("TXT_COL1_6"), " ");
    EXPECT_EQ(text("TXT_TOTAL"), "15");
    flow.gameActivation("BUT_COL1_6"); // not on show: nothing happens
    EXPECT_FALSE(flow.cellChosen());

    flow.gameActivation("BUT_BOARD2");
    EXPECT_EQ(offeredCells().size(), 13u);
    EXPECT_EQ(text("TXT_COL1_6"), "24");
    flow.gameActivation("BUT_BOARD5"); // an empty seat changes nothing
    EXPECT_EQ(offeredCells().size(), 13u);
    flow.gameActivation("BUT_COL1_6");
    EXPECT_EQ(cell(1, 0, CellSixes), 24);
}

// The sheets can be looked at while the computer plays, and its next step
// shows its own sheet again.
TEST_F(ScoreboardTest, ASheetIsViewedDuringAComputerTurn) {
    setUp({0, 1}, {Free});
    flow.newGame();
    humanTurn({5, 5, 5, 1, 2}, "BUT_COL1_5");
    ASSERT_TRUE(flow.computerPlaying());
    flow.gameActivation("BUT_BOARD1");
    EXPECT_EQ(text("TXT_COL1_5"), "15");
    EXPECT_TRUE(visible("MENU_GRID"));
    runComputers();
    EXPECT_EQ(flow.game().currentPlayer, 0);
    EXPECT_EQ(text("TXT_HANDOVER"), "P1's turn");
}

} // namespace
