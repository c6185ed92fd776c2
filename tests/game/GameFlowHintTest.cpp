#include "ExpertPositions.h"
#include "FlowFixture.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

using namespace expert_positions;

// A human game with the hint's elements on the turn panel and small expert
// tables (a column of sixes and a YAM) given to the game.
class HintFlowTest : public FlowFixture {
  protected:
    HintFlowTest() {
        add<GuiButton>("BUT_HINT");
        addOption("OPT_HINTKIND", 2);
        add<GuiText>("TXT_HINTMOVE");
        flow.model().setExpertTables(&tables);
    }

    bool hintShown() { return visible("OPT_HINTKIND") && visible("TXT_HINTMOVE"); }

    const StrategyTables tables = smallTables(bits({CellSixes, CellYam}));
};

// The hint shows the move and counts for the player, but plays nothing; the
// count outlives an undo, and the hint goes with the turn.
TEST_F(HintFlowTest, ShowsTheMoveWithoutPlayingIt) {
    setUp({Human, Human}, {Free});
    flow.newGame();
    flow.gameActivation("BUT_HINT");
    EXPECT_FALSE(hintShown()) << "no hint before the dice are read";
    humanThrow({6, 6, 6, 6, 6});
    GameState before = flow.game();
    flow.gameActivation("BUT_HINT");
    ASSERT_TRUE(hintShown());
    EXPECT_EQ(choice("OPT_HINTKIND"), 1) << "five sixes fill a cell";
    EXPECT_EQ(text("TXT_HINTMOVE").substr(0, 3), "YAM");
    before.players[0].hintsUsed = 1;
    EXPECT_EQ(flow.game(), before) << "only the count changed";

    flow.gameActivation("BUT_COL1_YAM");
    EXPECT_FALSE(hintShown());
    ASSERT_TRUE(flow.undo());
    EXPECT_EQ(flow.game().players[0].hintsUsed, 1);
    EXPECT_EQ(flow.game().players[1].hintsUsed, 0);
    flow.gameActivation("BUT_COL1_YAM");
    flow.gameClick(0, 0);
    EXPECT_FALSE(flow.showHint()) << "the next player has not thrown";
}

// An undo goes back to before the announcement, and so before the hint.
TEST_F(HintFlowTest, AHintStaysCountedThroughAnUndo) {
    setUp({Human}, {Announced});
    flow.newGame();
    humanThrow({6, 2, 6, 6, 6});
    if (flow.phase() == TurnPhase::Notice)
        flow.gameClick(0, 0);
    flow.gameActivation("BUT_COL1_YAM");
    ASSERT_EQ(flow.game().announcedCategory, CellYam);
    ASSERT_TRUE(flow.showHint());
    ASSERT_TRUE(flow.undo());
    EXPECT_EQ(flow.game().announcedCategory, -1);
    EXPECT_EQ(flow.game().players[0].hintsUsed, 1);
}

TEST_F(HintFlowTest, KeepsDiceAfterAFirstThrow) {
    setUp({Human}, {Free});
    flow.newGame();
    humanThrow({6, 2, 6, 6, 6});
    ASSERT_TRUE(flow.showHint());
    EXPECT_EQ(choice("OPT_HINTKIND"), 0);
    EXPECT_EQ(text("TXT_HINTMOVE").substr(0, 7), "6 6 6 6");
    flow.gameActivation("BUT_NXTSHOOT");
    EXPECT_FALSE(hintShown()) << "the dice went back in the hand";
}

// The game loads the tables at start; the log line says why it cannot. Each
// test runs in a process of its own, side by side with the others in one
// folder: the file's name is this process's own.
TEST_F(HintFlowTest, TablesLoadOrTheMessageSaysWhy) {
    const std::string path = "hint-test-tables-" + std::to_string(getpid()) + ".bin";
    std::string error;
    ASSERT_TRUE(writeStrategyFile(path, tables, error)) << error;
    StrategyTables read;
    EXPECT_EQ(loadExpertTables(path, read), "");
    for (int type = 0; type < 5; ++type)
        EXPECT_EQ(read.byType[type].values.size(), tables.byType[type].values.size()) << type;
    std::remove(path.c_str());
    error = loadExpertTables("no-such-strategy.bin", read);
    EXPECT_NE(error.find("no-such-strategy.bin"), std::string::npos) << error;
    EXPECT_NE(error.find("play as the computer"), std::string::npos) << error;
}

TEST_F(HintFlowTest, NoHintWithoutTables) {
    flow.model().setExpertTables(nullptr);
    setUp({Human}, {Free});
    flow.newGame();
    humanThrow({6, 6, 6, 6, 6});
    EXPECT_FALSE(flow.showHint());
    EXPECT_FALSE(hintShown());
    EXPECT_EQ(flow.game().players[0].hintsUsed, 0);
}

} // namespace
