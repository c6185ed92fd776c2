// Games that would get stuck: settings changed by the menus while a game is
// paused, a player left with no cell to fill, an announcement that no
// longer names an empty cell.
#include "FlowFixture.h"

#include <cstdlib>

namespace {

class FlowMendsTest : public FlowFixture {
  protected:
    FlowMendsTest() { std::srand(9); }
};

// Coefficients are drawn up to the last column of the game; a column
// added in the menus meanwhile waits for the next game.
TEST_F(FlowMendsTest, ColumnCountChangedDuringTheCoefficientPhase) {
    setUp({0, 1}, {Free, Free}, 1);
    flow.newGame();
    settings.columnCount = 3;
    settings.columnTypes[0] = Downward;
    flow.gameClick(0, 0);
    humanThrow({2, 1, 1, 1, 1});
    humanThrow({3, 1, 1, 1, 1});
    ASSERT_EQ(flow.phase(), TurnPhase::CoefficientsDone);
    settings.columnCount = 1;
    flow.gameClick(0, 0);
    runComputers();
    EXPECT_FALSE(flow.coefficientPhase());
    EXPECT_NE(cell(1, 1, CellCoef1), -1);
    EXPECT_EQ(cell(1, 2, CellCoef1), -1);
    EXPECT_EQ(flow.game().settings.columnCount, 2);
    EXPECT_EQ(flow.game().settings.columnTypes[0], Free);
    humanThrow({6, 6, 6, 6, 6});
    EXPECT_EQ(offeredCells().size(), 26u);

    flow.newGame();
    EXPECT_EQ(flow.game().settings.columnCount, 1) << "the next game takes the new settings";
}

// A player whose incomplete column can offer nothing (a downward column
// with its last cell filled) passes the turn instead of throwing forever.
TEST_F(FlowMendsTest, NoCellToFillPassesTheTurn) {
    setUp({1, 0}, {Downward});
    flow.newGame();
    GameState state = flow.game();
    for (int p = 0; p < 2; ++p)
        state.players[p].sheet.cells[0][CellYam] = 0;
    flow.model().restore(state);
    runComputers(20);
    EXPECT_EQ(flow.game().currentPlayer, 1) << "the computer's turn passed";
    EXPECT_EQ(cell(0, 0, 0), -1);

    humanThrow({1, 1, 1, 1, 1});
    EXPECT_EQ(flow.phase(), TurnPhase::Notice);
    EXPECT_EQ(choice("GRAPH_INTERF_TEXT"), int(TurnPrompt::NothingToScore));
    EXPECT_TRUE(offeredCells().empty());
    flow.gameClick(0, 0);
    EXPECT_EQ(flow.game().currentPlayer, 0) << "one click passed the human's turn";
}

// An announcement stands only for an empty cell of an announced column.
TEST_F(FlowMendsTest, AStaleAnnouncementIsDropped) {
    setUp({1}, {Announced});
    flow.newGame();
    ASSERT_EQ(flow.phase(), TurnPhase::Choose);
    GameState state = flow.game();
    state.announcedColumn = 0;
    state.announcedCategory = CellYam;
    state.players[0].sheet.cells[0][CellYam] = 50;
    flow.model().restore(state);
    while (!flow.cellChosen())
        flow.gameUpdate(GameFlow::kComputerPause);
    EXPECT_EQ(cell(0, 0, CellYam), 50);
    int filled = 0;
    for (int k = 0; k < kCategoryCount; ++k)
        filled += cell(0, 0, k) != -1;
    EXPECT_EQ(filled, 2);
}

} // namespace
