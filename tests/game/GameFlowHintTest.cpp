#include "ExpertPositions.h"
#include "FlowFixture.h"
#include "game/expert/ExpertHint.h"

#include <SDL/SDL_keysym.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

using namespace expert_positions;

// A human game with the hint's elements on the turn panel and small expert
// tables (a column of sixes and a YAM) given to the game.
class HintFlowTest : public FlowFixture {
  protected:
    HintFlowTest() {
        add<GuiNull>("MENU_HINT");
        add<GuiButton>("BUT_HINT");
        addOption("OPT_HINTKIND", 2);
        add<GuiText>("TXT_HINTMOVE");
        flow.model().setExpertTables(&tables);
    }

    bool hintShown() { return visible("OPT_HINTKIND") && visible("TXT_HINTMOVE"); }

    // A new game whose sheets have only 6 and YAM open, the position the
    // tables are solved for.
    void startWithSixesAndYamOpen(std::vector<int> controls, int type) {
        setUp(controls, {type});
        flow.newGame();
        GameState game = flow.game();
        for (Player& player : game.players)
            for (int k = 0; k < kCategoryCount; ++k)
                if (k != CellSixes && k != CellYam)
                    player.sheet.cells[0][k] = 0;
        flow.model().restore(game);
    }
    // The dice's marks, die by die: K to keep, F to free, - none.
    std::string diceMarks() {
        std::string marks;
        for (DieHint hint : flow.hintMarks().dice)
            marks += "-KF"[static_cast<int>(hint)];
        return marks;
    }
    // The look column 1's cell shows, read back from its text's colour.
    CellLook shownLook(int category) {
        const float* channels =
            find(std::string("TXT_COL1_") + cellKey(category))->channels + COLOR_R;
        for (CellLook look : {CellLook::Open, CellLook::Offered, CellLook::Announced,
                              CellLook::Filled, CellLook::Unavailable, CellLook::Hinted})
            if (std::equal(channels, channels + 4, GamePresenter::lookColour(look)))
                return look;
        ADD_FAILURE() << cellKey(category) << " shows no look";
        return CellLook::Open;
    }
    // The cell button's green: its colour's red lowered.
    bool buttonTinted(int category) {
        return find(std::string("BUT_COL1_") + cellKey(category))->channels[COLOR_R] < 1;
    }
    // Presses the number key of that die, which holds or frees it.
    void pressKeyOf(int die) {
        int order[kDiceCount];
        int count = flow.numberedDice(order);
        int n = int(std::find(order, order + count, die) - order);
        ASSERT_LT(n, count) << "die " << die << " has no key";
        flow.gameKey(SDLK_1 + n);
    }

    const StrategyTables tables = smallTables(bits({CellSixes, CellYam}));
};

// The hint shows the move and counts for the player, but plays nothing; the
// count outlives an undo, and the hint goes with the turn.
TEST_F(HintFlowTest, ShowsTheMoveWithoutPlayingIt) {
    setUp({Human, Human}, {Free});
    flow.newGame();
    flow.gameUpdate(16);
    EXPECT_FALSE(visible("MENU_HINT")) << "the hint button waits for the dice to be read";
    flow.gameActivation("BUT_HINT");
    EXPECT_FALSE(hintShown()) << "no hint before the dice are read";
    humanThrow({6, 6, 6, 6, 6});
    EXPECT_TRUE(visible("MENU_HINT"));
    GameState before = flow.game();
    flow.gameActivation("BUT_HINT");
    ASSERT_TRUE(hintShown());
    EXPECT_EQ(choice("OPT_HINTKIND"), 1) << "five sixes fill a cell";
    EXPECT_EQ(text("TXT_HINTMOVE").substr(0, 3), "YAM");
    before.players[0].hintsUsed = 1;
    EXPECT_EQ(flow.game(), before) << "only the count changed";

    flow.gameActivation("BUT_COL1_YAM");
    EXPECT_FALSE(hintShown());
    EXPECT_FALSE(visible("MENU_HINT")) << "the cell is filled";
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

// Hand-argued positions with only 6 and YAM open: four sixes are kept for a
// YAM, the 2 thrown again even when the player has picked it up; a 2 set
// aside before the throw stays kept; five sixes fill YAM.
TEST_F(HintFlowTest, MarksTheDiceAndTheCellOfTheMove) {
    startWithSixesAndYamOpen({Human}, Free);
    humanThrow({6, 2, 6, 6, 6});
    ASSERT_TRUE(flow.showHint());
    EXPECT_EQ(diceMarks(), "K-KKK");
    EXPECT_EQ(flow.hintMarks().column, -1) << "no cell to fill or announce";
    EXPECT_EQ(shownLook(CellYam), CellLook::Offered);

    ASSERT_TRUE(flow.model().holdDie(1));
    ASSERT_TRUE(flow.showHint());
    EXPECT_EQ(diceMarks(), "KFKKK") << "the 2, held, is to be freed";

    ASSERT_TRUE(flow.model().holdDie(0) && flow.model().holdDie(2) && flow.model().holdDie(3));
    flow.gameActivation("BUT_NXTSHOOT");
    humanThrow({6, 2, 6, 6, 1});
    ASSERT_TRUE(flow.showHint());
    EXPECT_EQ(diceMarks(), "KKKK-") << "the locked 2 stays, the 1 is thrown";

    startWithSixesAndYamOpen({Human, Human}, Free);
    humanThrow({6, 6, 6, 6, 6});
    ASSERT_TRUE(flow.showHint());
    EXPECT_EQ(diceMarks(), "-----") << "dice no longer thrown are not marked";
    EXPECT_EQ(flow.hintMarks().column, 0);
    EXPECT_EQ(flow.hintMarks().category, CellYam);
    EXPECT_EQ(shownLook(CellYam), CellLook::Hinted);
    EXPECT_TRUE(buttonTinted(CellYam));
    EXPECT_EQ(shownLook(CellSixes), CellLook::Offered) << "the other cell on offer";
    EXPECT_FALSE(buttonTinted(CellSixes));

    flow.gameActivation("BUT_BOARD2");
    EXPECT_EQ(shownLook(CellYam), CellLook::Open) << "another player's sheet shows no hint";
    flow.gameActivation("BUT_BOARD1");
    EXPECT_EQ(shownLook(CellYam), CellLook::Hinted);
}

// A keep with an announcement marks the cell to announce too, the one the
// hint's text names.
TEST_F(HintFlowTest, MarksTheCellToAnnounceWithTheKeep) {
    startWithSixesAndYamOpen({Human}, Announced);
    humanThrow({6, 2, 6, 6, 6});
    if (flow.phase() == TurnPhase::Notice)
        flow.gameClick(0, 0);
    ExpertMove hint;
    ASSERT_TRUE(expertHint(flow.game(), tables, hint));
    ASSERT_TRUE(!hint.fill && hint.column == 0) << "four sixes are kept for an announcement";
    ASSERT_TRUE(flow.showHint());
    EXPECT_EQ(diceMarks(), "K-KKK");
    EXPECT_EQ(flow.hintMarks().category, hint.category);
    EXPECT_EQ(shownLook(hint.category), CellLook::Hinted);
}

// Whatever the player does next, or an undo, takes the marks away and gives
// the cell its own look back; the game itself is never touched by them.
TEST_F(HintFlowTest, MarksGoWhenThePlayerActs) {
    struct Case {
        const char* what;
        int type;
        std::array<int, kDiceCount> faces;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"a die held", Free, {6, 6, 6, 6, 6}, [this] { pressKeyOf(2); }},
        {"a die freed",
         Free,
         {6, 6, 6, 6, 6},
         [this] {
             ASSERT_TRUE(flow.model().holdDie(2));
             ASSERT_TRUE(flow.showHint());
             pressKeyOf(2);
         }},
        {"the dice thrown again",
         Free,
         {6, 6, 6, 6, 6},
         [this] { flow.gameActivation("BUT_NXTSHOOT"); }},
        {"a cell filled", Free, {6, 6, 6, 6, 6}, [this] { flow.gameActivation("BUT_COL1_6"); }},
        {"the turn passed",
         Free,
         {6, 6, 6, 6, 6},
         [this] {
             flow.gameActivation("BUT_COL1_6");
             flow.gameClick(0, 0);
             ASSERT_EQ(flow.game().currentPlayer, 1);
         }},
        {"an undo",
         Announced,
         {6, 2, 6, 6, 6},
         [this] {
             flow.gameActivation("BUT_COL1_YAM");
             ASSERT_TRUE(flow.showHint());
             ASSERT_TRUE(flow.undo());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startWithSixesAndYamOpen({Human, Human}, c.type);
        humanThrow(c.faces);
        if (flow.phase() == TurnPhase::Notice)
            flow.gameClick(0, 0);
        ASSERT_TRUE(flow.showHint());
        ASSERT_TRUE(flow.hintMarks().shown);
        c.act();
        EXPECT_FALSE(flow.hintMarks().shown);
        EXPECT_FALSE(hintShown());
        EXPECT_EQ(diceMarks(), "-----");
        EXPECT_NE(shownLook(CellYam), CellLook::Hinted);
        EXPECT_FALSE(buttonTinted(CellYam));
    }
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

// The computer's choices are its own: no hint button while it plays.
TEST_F(HintFlowTest, NoHintButtonInAComputersTurn) {
    setUp({Computer, Human}, {Free});
    flow.newGame();
    bool shownWhileComputing = false;
    for (int step = 0; step < 100 && flow.computerPlaying(); ++step) {
        flow.gameUpdate(GameFlow::kComputerPause);
        shownWhileComputing |= visible("MENU_HINT");
    }
    EXPECT_FALSE(shownWhileComputing);
}

TEST_F(HintFlowTest, NoHintWithoutTables) {
    flow.model().setExpertTables(nullptr);
    setUp({Human}, {Free});
    flow.newGame();
    humanThrow({6, 6, 6, 6, 6});
    EXPECT_FALSE(visible("MENU_HINT"));
    EXPECT_FALSE(flow.showHint());
    EXPECT_FALSE(hintShown());
    EXPECT_EQ(flow.game().players[0].hintsUsed, 0);
}

} // namespace
