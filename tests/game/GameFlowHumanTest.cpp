/*
 * Plays turns through the button names, clicks and time steps a player would cause, then checks
 * the game state, the dice on the table and the screen elements against each other. Each test
 * calls setUp with the seats' controls (0 human, 1 computer), the column types and, for some,
 * coefficients, and then newGame. From there humanThrow brings a throw to the given faces, a cell
 * button announces or fills, and a further click passes the turn. Settings, listeners and pickers
 * are put in place between setUp and newGame, and a notice has to be dismissed before a cell can
 * be chosen.
 */
#include "FlowFixture.h"

#include <algorithm>

namespace {

using Faces = std::array<int, kDiceCount>;

// A different throw for every turn: three of a kind and two others.
Faces throwOfTurn(int turn) {
    // The offsets 2 and 4 keep the two other faces apart from the triple and from each other: turn
    // 0 gives 1 1 1 3 5 and turn 5 gives 6 6 6 2 4. Turn 6 begins the cycle again.
    int a = turn % 6 + 1;
    return {a, a, a, (turn + 2) % 6 + 1, (turn + 4) % 6 + 1};
}

// Counts the notifications instead of setting a flag, so an end reported twice fails a test just
// as a missing one does.
struct EndListener : TurnEvents {
    int ends = 0;
    void gameEnded(const GameState&) override { ++ends; }
};

class HumanFlowTest : public FlowFixture {
  protected:
    // The category of a cell button name.
    static int categoryOf(const std::string& button) {
        // The key is what follows the last underscore, so BUT_COL1_YAM gives YAM whatever the
        // column number.
        std::string key = button.substr(button.rfind('_') + 1);
        for (int k = 0; k < kCategoryCount; ++k)
            if (key == cellKey(k))
                return k;
        // No category has this key; the result must not be used as a sheet index.
        return -1;
    }
};

struct WholeGameCase {
    int type;
    bool orderFixed; // the only offer each turn, in fill order
    // Used with step only when orderFixed is set: turn t must offer firstCategory + step * t. The
    // upward case therefore starts at CellYam and goes down by one each turn.
    int firstCategory;
    int step;
};

class HumanWholeGame : public HumanFlowTest, public ::testing::WithParamInterface<WholeGameCase> {};

// One human, one column: thirteen turns of one throw, each filling the
// first cell on offer (an announced column announces it first), then the
// results show one name and one total.
TEST_P(HumanWholeGame, LastsThirteenTurns) {
    const WholeGameCase& c = GetParam();
    setUp({0}, {c.type});
    EndListener listener;
    flow.setListener(&listener);
    flow.newGame();
    int turns = 0;
    // The bound of 20 turns lets a game that never finishes fail the count after the loop instead
    // of hanging the test.
    while (!flow.finished() && turns < 20) {
        Faces faces = throwOfTurn(turns);
        humanThrow(faces);
        // An announced column opens with a notice after the throw; until the click closes it the
        // phase is not Choose and no cell can be taken.
        if (c.type == Announced) {
            ASSERT_EQ(flow.phase(), TurnPhase::Notice);
            EXPECT_TRUE(visible("GRAPH_INTERF_TEXT"));
            EXPECT_EQ(choice("GRAPH_INTERF_TEXT"), 1) << "an announcement can be made";
            flow.gameClick(0, 0);
        }
        ASSERT_EQ(flow.phase(), TurnPhase::Choose) << "turn " << turns;
        std::vector<std::string> offer = offeredCells();
        ASSERT_FALSE(offer.empty());
        // With a free order all 13 cells start open and one goes each turn, so turn 4 offers 9.
        // With a fixed order only the next cell is on offer.
        EXPECT_EQ(int(offer.size()), c.orderFixed ? 1 : 13 - turns) << "turn " << turns;
        int category = categoryOf(offer[0]);
        if (c.orderFixed) {
            EXPECT_EQ(category, c.firstCategory + c.step * turns);
        }
        flow.gameActivation(offer[0]);
        // Here the first press only announced. The offer shrinks to that one cell, and pressing
        // the same button again fills it with the throw already on the table.
        if (c.type == Announced) {
            EXPECT_EQ(flow.game().announcedCategory, category);
            EXPECT_EQ(offeredCells(), std::vector<std::string>{offer[0]});
            EXPECT_TRUE(active("BUT_NXTSHOOT")) << "an announcement allows another throw";
            flow.gameActivation(offer[0]);
        }
        EXPECT_TRUE(flow.cellChosen());
        int value = cell(0, 0, category);
        // Mini and maxi are not compared with the plain score of the faces; the text check below
        // still covers them.
        if (category != CellMini && category != CellMaxi) {
            EXPECT_EQ(value, categoryScore(faces.data(), category)) << cellKey(category);
        }
        EXPECT_EQ(text("TXT_COL1_" + std::string(cellKey(category))), std::to_string(value));
        EXPECT_EQ(flow.game().throwsLeft, 2) << "filling a cell does not pass the turn";
        // The fill leaves the turn open, so it takes this click to pass it, or to end the game
        // after the thirteenth cell.
        flow.gameClick(0, 0);
        ++turns;
    }
    EXPECT_EQ(turns, 13);
    ASSERT_TRUE(flow.finished());
    EXPECT_EQ(listener.ends, 1);
    EXPECT_TRUE(visible("MENU_ENDGAME"));
    EXPECT_EQ(text("TXT_RESPLAYER1"), "P1");
    EXPECT_EQ(text("TXT_SCOREPLAYER1"), std::to_string(flow.game().players[0].grandTotal));
    EXPECT_EQ(text("TXT_TOTAL"), std::to_string(flow.game().players[0].grandTotal));
    for (int n = 2; n <= 6; ++n) {
        EXPECT_FALSE(visible("TXT_RESPLAYER" + std::to_string(n)));
        EXPECT_FALSE(visible("TXT_SCOREPLAYER" + std::to_string(n)));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryColumnType, HumanWholeGame,
                         ::testing::Values(WholeGameCase{Free, false, 0, 0},
                                           WholeGameCase{Dry, false, 0, 0},
                                           WholeGameCase{Announced, false, 0, 0},
                                           WholeGameCase{Downward, true, 0, 1},
                                           WholeGameCase{Upward, true, CellYam, -1}));

// Visibility and activity are separate states and are checked apart: the fourth column, out of
// play, has neither, while the grid is hidden before the first throw but already active for the
// human whose turn it is.
TEST_F(HumanFlowTest, NewGameLaysOutTheScreen) {
    setUp({0, 1}, {Announced, Free, Dry});
    find("GRID_MAINCOL1")->colour[0] = 1.0f;
    flow.newGame();
    EXPECT_TRUE(visible("GRID_MAINCOL3"));
    EXPECT_FALSE(visible("GRID_MAINCOL4"));
    EXPECT_FALSE(active("GRID_MAINCOL4"));
    EXPECT_EQ(choice("OPT_COL1"), Announced);
    EXPECT_EQ(choice("OPT_COL3"), Dry);
    EXPECT_EQ(find("GRID_COL1")->channels[COLOR_G], 0.6f);
    EXPECT_EQ(find("GRID_COL1")->channels[COLOR_R], 1.0f);
    EXPECT_EQ(find("GRID_COL2")->channels[COLOR_B], 1.0f);
    EXPECT_EQ(find("GRID_COL2")->channels[COLOR_R], 0.6f);
    EXPECT_FLOAT_EQ(find("TXT_TOTAL")->channels[TRANSLATION_X], 24);
    EXPECT_FALSE(visible("TXT_COL2_COEF1")) << "no coefficient rows without coefficients";
    EXPECT_EQ(flow.game().players[1].control, Computer);
    EXPECT_EQ(flow.game().players[0].photo, 101);
    EXPECT_EQ(std::u16string(flow.game().players[1].name), u"P2");
    EXPECT_EQ(text("TXT_NAME_INTER"), "P1");
    EXPECT_EQ(choice("TXT_NBSHOOT_INTER"), 3);
    EXPECT_TRUE(visible("MENU_INTERFACE"));
    EXPECT_FALSE(visible("MENU_GRID")) << "hidden until the first throw";
    EXPECT_TRUE(active("MENU_GRID")) << "a human plays";
    EXPECT_TRUE(offeredCells().empty());
    EXPECT_FALSE(active("BUT_NXTSHOOT"));
    EXPECT_EQ(flow.phase(), TurnPhase::Throw);
    EXPECT_TRUE(flow.diceInHand());
}

// The faces are read once the dice rest: at once, or by the next click when
// the player asked for that; a click while they roll never reads them.
TEST_F(HumanFlowTest, TheDiceAreReadOnceAtRestAtOnceOrOnAClick) {
    // Both settings go through the same throw, so the only difference allowed is whether the phase
    // changes when the dice settle or one click later.
    for (int onClick : {0, 1}) {
        SCOPED_TRACE(onClick ? "on a click" : "at once");
        setUp({0}, {Free});
        settings.readDiceOnClick = onClick;
        flow.newGame();
        flow.gameClick(0, 0); // release
        EXPECT_EQ(flow.game().throwsLeft, 2);
        // One time step sets the released dice moving. The assertion makes sure that the next
        // click really falls during the roll; otherwise it would prove nothing.
        flow.gameUpdate(16);
        ASSERT_TRUE(table.diceThrow.diceMoving());
        flow.gameClick(0, 0);
        EXPECT_EQ(flow.phase(), TurnPhase::Throw);
        EXPECT_TRUE(offeredCells().empty());
        settle({6, 6, 6, 6, 6});
        EXPECT_EQ(flow.phase(), onClick ? TurnPhase::Throw : TurnPhase::Choose);
        if (onClick)
            flow.gameClick(0, 0);
        EXPECT_EQ(flow.phase(), TurnPhase::Choose);
        EXPECT_EQ(offeredCells().size(), 13u);
        EXPECT_EQ(flow.game().dice.face[2], 6);
    }
}

// Follows one turn through its three throws, then shows with dry and announced columns that the
// button depends on what another throw could still gain, not only on the throws left.
TEST_F(HumanFlowTest, NextThrowButtonAfterEachThrow) {
    setUp({0}, {Free});
    flow.newGame();
    humanThrow({1, 2, 3, 4, 6});
    EXPECT_TRUE(active("BUT_NXTSHOOT")) << "first throw";
    EXPECT_TRUE(visible("GRA_NXTSHOOTN"));
    // Dice held here are taken out of play by the next throw, which is why inPlay is 0 for die 0
    // and 1 for die 2 afterwards.
    ASSERT_TRUE(flow.model().holdDie(0) && flow.model().holdDie(1));
    flow.gameActivation("BUT_NXTSHOOT");
    EXPECT_EQ(flow.phase(), TurnPhase::Throw);
    EXPECT_FALSE(visible("MENU_GRID"));
    EXPECT_EQ(dice.inPlay[0], 0);
    EXPECT_EQ(dice.inPlay[2], 1);
    humanThrow({1, 2, 5, 5, 5});
    EXPECT_TRUE(active("BUT_NXTSHOOT")) << "second throw";
    EXPECT_EQ(dice.face[0], 1) << "a die out of play keeps its face";
    flow.gameActivation("BUT_NXTSHOOT");
    humanThrow({1, 2, 5, 5, 5});
    EXPECT_FALSE(active("BUT_NXTSHOOT")) << "no throw left";
    EXPECT_FALSE(visible("GRA_NXTSHOOTN"));
    EXPECT_EQ(flow.phase(), TurnPhase::Notice);
    EXPECT_EQ(choice("GRAPH_INTERF_TEXT"), 2);
    // The press closes the notice, taking the phase to Choose, but must not start a throw:
    // throwsLeft stays at 0.
    flow.gameActivation("BUT_NXTSHOOT"); // a stray press throws nothing
    EXPECT_EQ(flow.phase(), TurnPhase::Choose) << "no throw left";
    EXPECT_EQ(flow.game().throwsLeft, 0);
    flow.gameActivation("BUT_COL1_5");
    EXPECT_EQ(cell(0, 0, 4), 15);

    // Dry and announced columns gain nothing from another throw.
    setUp({0}, {Dry, Announced});
    flow.newGame();
    humanThrow({1, 2, 3, 4, 6});
    EXPECT_FALSE(active("BUT_NXTSHOOT"));
    flow.gameClick(0, 0); // the announcement notice
    // The first press on this cell announces it, and that makes a further throw worthwhile. The
    // second press, after the straight 1 2 3 4 5, fills it with 55.
    flow.gameActivation("BUT_COL2_SUITE");
    EXPECT_TRUE(active("BUT_NXTSHOOT")) << "announced";
    EXPECT_FALSE(visible("GRA_NXTSHOOTO"));
    flow.gameActivation("BUT_NXTSHOOT");
    humanThrow({1, 2, 3, 4, 5});
    EXPECT_EQ(offeredCells(), std::vector<std::string>{"BUT_COL2_SUITE"});
    flow.gameActivation("BUT_COL2_SUITE");
    EXPECT_EQ(cell(0, 1, 10), 55);
    EXPECT_FALSE(active("BUT_NXTSHOOT")) << "after a fill";
}

// Both throws are five sixes, so the faces cannot explain the difference: after the second throw
// YAM is worth 0 in the dry column and 90 in the free one. The 26 offers are 13 cells in each
// column, the worthless ones included.
TEST_F(HumanFlowTest, ADryColumnScoresOnlyTheFirstThrow) {
    setUp({0}, {Dry, Free});
    flow.newGame();
    humanThrow({6, 6, 6, 6, 6});
    flow.gameActivation("BUT_NXTSHOOT");
    humanThrow({6, 6, 6, 6, 6});
    std::vector<std::string> offer = offeredCells();
    EXPECT_EQ(offer.size(), 26u);
    EXPECT_EQ(text("TXT_COL1_YAM"), "0");
    EXPECT_EQ(text("TXT_COL2_YAM"), "90");
    flow.gameActivation("BUT_COL1_YAM");
    // A 0 is a filled cell; an empty one holds -1.
    EXPECT_EQ(cell(0, 0, CellYam), 0);
}

// Held dice come from the picker: a die on the table is held, a die in
// the row freed.
TEST_F(HumanFlowTest, ClicksHoldAndFreeDice) {
    // Answers each click with a preset die whatever the coordinates, so no real picking is needed.
    // An answer of -1 means that no die was hit.
    struct Picker : DicePicker {
        int table = -1, row = -1;
        int pickTableDie(int, int) override { return table; }
        int pickHeldDie(int, int) override { return row; }
    } picker;
    setUp({0}, {Free});
    flow.setPicker(&picker);
    flow.newGame();
    humanThrow({1, 2, 3, 4, 6});
    picker.table = 3;
    flow.gameClick(0, 0);
    EXPECT_EQ(dice.held[3], 1);
    picker.table = -1;
    picker.row = 3;
    flow.gameClick(0, 0);
    EXPECT_EQ(dice.held[3], 0);
    // The phase check that follows also shows that a click with no cell chosen does not pass the
    // turn.
    picker.row = 7; // out of range: ignored
    flow.gameClick(0, 0);
    EXPECT_EQ(flow.phase(), TurnPhase::Choose);
}

// Each column takes one throw, decided by the first face alone, and the value goes into both
// coefficient cells: 5 gives 2 and 3 gives 3. After the last column a click starts the normal turn
// with three throws.
TEST_F(HumanFlowTest, CoefficientsOfOneHumanPlayer) {
    setUp({0}, {Free, Free}, 1);
    flow.newGame();
    EXPECT_TRUE(flow.coefficientPhase());
    EXPECT_EQ(flow.phase(), TurnPhase::Notice);
    EXPECT_EQ(choice("GRAPH_INTERF_TEXT"), 0);
    EXPECT_TRUE(visible("GRAPH_INTERF_TEXT"));
    flow.gameClick(0, 0);
    EXPECT_TRUE(visible("MENU_GRID"));
    EXPECT_EQ(flow.game().throwsLeft, 1);
    humanThrow({5, 1, 1, 1, 1}); // face 5: coefficient 2
    EXPECT_EQ(cell(0, 0, CellCoef1), 2);
    EXPECT_EQ(cell(0, 0, CellCoef2), 2);
    EXPECT_EQ(text("TXT_COL1_COEF1"), "2");
    EXPECT_EQ(flow.phase(), TurnPhase::Throw) << "another single-die throw";
    EXPECT_EQ(flow.game().throwsLeft, 1);
    humanThrow({3, 1, 1, 1, 1});
    EXPECT_EQ(cell(0, 1, CellCoef1), 3);
    EXPECT_EQ(cell(0, 1, CellCoef2), 3);
    EXPECT_EQ(flow.phase(), TurnPhase::CoefficientsDone);
    flow.gameClick(0, 0);
    EXPECT_FALSE(flow.coefficientPhase());
    EXPECT_EQ(flow.game().throwsLeft, 3);
    EXPECT_EQ(flow.phase(), TurnPhase::Throw);
    // The coefficient throws use a single die, so the full set has to be back in play before the
    // first real throw.
    for (int die = 0; die < kDiceCount; ++die)
        EXPECT_EQ(dice.inPlay[die], 1);
    humanThrow({6, 6, 6, 6, 6});
    flow.gameActivation("BUT_COL2_YAM");
    // The cell keeps the plain 90 although this column's coefficient is 3.
    EXPECT_EQ(cell(0, 1, CellYam), 90);
}

// With one column each player throws once, and the turn goes round the table before normal play
// starts with the first player. The first player's 1, from face 4, must survive the second
// player's 3, from face 6.
TEST_F(HumanFlowTest, CoefficientsOfTwoHumanPlayers) {
    setUp({0, 0}, {Free}, 1);
    flow.newGame();
    flow.gameClick(0, 0); // notice
    humanThrow({4, 1, 1, 1, 1});
    ASSERT_EQ(flow.phase(), TurnPhase::CoefficientsDone);
    flow.gameClick(0, 0);
    EXPECT_EQ(flow.game().currentPlayer, 1);
    EXPECT_TRUE(flow.coefficientPhase());
    EXPECT_EQ(flow.phase(), TurnPhase::Notice);
    EXPECT_EQ(choice("GRAPH_INTERF_TEXT"), 0);
    flow.gameClick(0, 0);
    humanThrow({6, 1, 1, 1, 1});
    EXPECT_EQ(cell(1, 0, CellCoef1), 3);
    EXPECT_EQ(cell(0, 0, CellCoef1), 1);
    flow.gameClick(0, 0);
    EXPECT_EQ(flow.game().currentPlayer, 0);
    EXPECT_FALSE(flow.coefficientPhase());
    EXPECT_EQ(flow.game().throwsLeft, 3);
    EXPECT_EQ(flow.phase(), TurnPhase::Throw);
}

// Only a cell on offer is taken: a stray name never overwrites a filled
// cell nor reaches a column out of play.
TEST_F(HumanFlowTest, CellMessagesOutsideTheOfferAreIgnored) {
    setUp({0}, {Free});
    flow.newGame();
    humanThrow({6, 6, 6, 6, 6});
    // These names cover a column out of play, a cell that is not on offer, an empty key, a missing
    // column number, column 0 and a number too large for a 32-bit int.
    for (const char* name : {"BUT_COL2_YAM", "BUT_COL1_BON1", "BUT_COL1_", "BUT_COL_YAM",
                             "BUT_COL0_YAM", "BUT_COL99999999999_YAM"})
        flow.gameActivation(name);
    EXPECT_FALSE(flow.cellChosen());
    flow.gameActivation("BUT_COL1_YAM");
    EXPECT_EQ(cell(0, 0, CellYam), 90);
    flow.gameActivation("BUT_COL1_6");
    EXPECT_EQ(cell(0, 0, 5), -1) << "one cell per turn";
    flow.gameClick(0, 0);
    humanThrow({1, 1, 1, 1, 1});
    // Five ones make a YAM too, so only the filled cell keeps this press from being accepted.
    flow.gameActivation("BUT_COL1_YAM");
    EXPECT_EQ(cell(0, 0, CellYam), 90);
}

TEST_F(HumanFlowTest, SixPlayersAllShowTheirResults) {
    setUp({1, 1, 1, 1, 1, 1}, {Free});
    flow.newGame();
    runComputers();
    ASSERT_TRUE(flow.finished());
    // Every seat has its row, best first.
    int previous = 1 << 30;
    for (int n = 1; n <= 6; ++n) {
        std::string number = std::to_string(n);
        // In this loop n serves twice: first as a seat, whose name is looked up to find its row,
        // then as a row, whose total may not exceed the one above. Equal totals are allowed.
        const int row = resultRow("P" + number);
        ASSERT_NE(row, 0) << number;
        const int total = flow.game().players[n - 1].grandTotal;
        EXPECT_EQ(text("TXT_SCOREPLAYER" + std::to_string(row)), std::to_string(total));
        const int shown = std::stoi(text("TXT_SCOREPLAYER" + number));
        EXPECT_LE(shown, previous) << "row " << number;
        previous = shown;
    }
}

TEST_F(HumanFlowTest, ResultsShowEverySeatOfTheLatestGameAndMarkTheBestTotal) {
    setUp({1}, {Free});
    flow.newGame();
    runComputers();
    ASSERT_TRUE(flow.finished());
    EXPECT_FALSE(visible("TXT_RESPLAYER2"));
    // A larger game follows a smaller one on the same screen, so rows hidden by the first results
    // have to come back.
    setUp({1, 1, 1}, {Free});
    flow.newGame();
    runComputers();
    ASSERT_TRUE(flow.finished());
    int best = -1;
    for (int n = 0; n < 3; ++n)
        best = std::max(best, flow.game().players[n].grandTotal);
    for (int n = 1; n <= 6; ++n) {
        std::string number = std::to_string(n);
        bool seated = n <= 3;
        EXPECT_EQ(visible("TXT_RESPLAYER" + number), seated) << number;
        EXPECT_EQ(visible("TXT_SCOREPLAYER" + number), seated) << number;
        // Comparing totals instead of looking for one winner means that players tied for the best
        // total are all marked.
        EXPECT_EQ(visible("GRAPH_WINNER" + number),
                  seated && text("TXT_SCOREPLAYER" + number) == std::to_string(best))
            << number;
    }
}

// After an undo the screen offers the cells again and the dice lie where
// they lay, though the turn had passed and the dice gone back in the hand.
TEST_F(HumanFlowTest, AnUndoneFillShowsTheOfferAndTheDiceAgain) {
    setUp({0, 0}, {Free});
    flow.newGame();
    humanThrow({6, 6, 6, 6, 6});
    std::vector<std::string> offer = offeredCells();
    Vector3 lying = bodies[2].position;
    flow.gameActivation("BUT_COL1_YAM");
    flow.gameClick(0, 0); // the turn passes
    ASSERT_EQ(flow.game().currentPlayer, 1);
    // Without this move away from the table, the check of the position after the undo would pass
    // even if nothing had been put back.
    ASSERT_NE(bodies[2].position.y, lying.y) << "back in the hand";
    ASSERT_TRUE(flow.undo());
    EXPECT_EQ(flow.game().currentPlayer, 0);
    EXPECT_EQ(cell(0, 0, CellYam), -1);
    EXPECT_EQ(offeredCells(), offer);
    EXPECT_TRUE(visible("MENU_GRID") && active("MENU_GRID"));
    EXPECT_EQ(text("TXT_NAME_INTER"), "P1");
    EXPECT_EQ(bodies[2].position.y, lying.y);
    EXPECT_EQ(dice.face[2], 6);
    flow.gameActivation("BUT_COL1_6");
    EXPECT_EQ(cell(0, 0, CellSixes), 30) << "another cell chosen instead";
}

} // namespace
