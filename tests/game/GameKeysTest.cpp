/*
 * Checks the keyboard of the game screen, from a single key up to whole turns. The first tests
 * call free functions on fixed inputs: a symbol becomes a key press, a cursor moves over the
 * offered cells, dice get numbers by their place. The fixture tests then send symbols into the
 * flow and compare complete GameState copies, so a stray change anywhere in the game makes them
 * fail. A turn played step by step there runs in one order: release, update, settle, read, then
 * choose.
 */
#include "game/GameKeys.h"
#include "FlowFixture.h"
#include "game/ElementNames.h"

#include <SDL/SDL_keysym.h>

#include <functional>

namespace {

using Faces = std::array<int, kDiceCount>;

// The die number is one-based and goes with GameKey::Die; the other presses carry 0.
TEST(GameKeyOf, ReadsTheKeysOfTheGameScreen) {
    struct Case {
        int symbol;
        GameKey key;
        int dieNumber;
    };
    const Case cases[] = {
        {SDLK_1, GameKey::Die, 1},          {SDLK_5, GameKey::Die, 5},
        {SDLK_6, GameKey::None, 0},         {SDLK_0, GameKey::None, 0},
        {SDLK_SPACE, GameKey::Go, 0},       {SDLK_RETURN, GameKey::Enter, 0},
        {SDLK_KP_ENTER, GameKey::Enter, 0}, {SDLK_a, GameKey::Announce, 0},
        {SDLK_LEFT, GameKey::Left, 0},      {SDLK_RIGHT, GameKey::Right, 0},
        {SDLK_UP, GameKey::Up, 0},          {SDLK_DOWN, GameKey::Down, 0},
        {SDLK_h, GameKey::None, 0},         {SDLK_u, GameKey::None, 0},
        {SDLK_ESCAPE, GameKey::None, 0},
    };
    for (const Case& c : cases) {
        GameKeyPress press = gameKeyOf(c.symbol);
        EXPECT_EQ(press.key, c.key) << c.symbol;
        EXPECT_EQ(press.dieNumber, c.dieNumber) << c.symbol;
    }
}

// Offered: column 0 at rows 1, 4, 9 and 12; column 2 at rows 3 and 10;
// the best (listed first) is column 0 row 4.
CandidateList sampleOffer() {
    CandidateList offer;
    // The third number falls from 30 to 0, so the list is already best first. A hidden cursor
    // depends on that order to find its first cell.
    const Candidate items[] = {{0, 4, 30}, {2, 10, 25}, {0, 9, 20},
                               {0, 1, 2},  {2, 3, 1},   {0, 12, 0}};
    for (const Candidate& c : items)
        offer.items[offer.count++] = c;
    return offer;
}

TEST(CellCursor, MovesOverTheCellsOnOffer) {
    struct Case {
        CellCursor from;
        GameKey arrow;
        CellCursor to;
    };
    // A change of column goes by distance in rows. Right from row 4 compares rows 3 and 10 of
    // column 2, at distances 1 and 6, and takes 3; from row 9 the distances are 6 and 1, so it
    // takes 10. Column 1 offers nothing and is passed over.
    const Case cases[] = {
        {{}, GameKey::Down, {0, 4}},     // appears on the best cell
        {{1, 5}, GameKey::Up, {0, 4}},   // a cell not on offer counts as hidden
        {{0, 4}, GameKey::Down, {0, 9}}, // nearest below, skipping rows not offered
        {{0, 4}, GameKey::Up, {0, 1}},   // nearest above
        {{0, 9}, GameKey::Down, {0, 12}},
        {{0, 12}, GameKey::Down, {0, 12}}, // stays at the column's end
        {{0, 1}, GameKey::Up, {0, 1}},     // stays at the column's top
        {{0, 4}, GameKey::Right, {2, 3}},  // the next column with an offer, nearest row
        {{0, 9}, GameKey::Right, {2, 10}}, // nearest row there
        {{2, 10}, GameKey::Left, {0, 9}},
        {{0, 4}, GameKey::Left, {0, 4}}, // no column to the left
    };
    CandidateList offer = sampleOffer();
    for (const Case& c : cases) {
        CellCursor moved = moveCellCursor(offer, c.from, c.arrow);
        EXPECT_EQ(moved.column, c.to.column) << c.from.column << "," << c.from.category;
        EXPECT_EQ(moved.category, c.to.category) << c.from.column << "," << c.from.category;
    }
    // With nothing on offer the cursor ends hidden, even when it started on a cell.
    EXPECT_FALSE(moveCellCursor(CandidateList{}, {0, 4}, GameKey::Down).shown());
}

TEST(DiceLeftToRight, NumbersTheDiceInPlayByTheirPlace) {
    DiceState dice;
    dice.inPlay[1] = 0; // held before the latest throw: no number
    // Sorted by x the dice run 1, 4, 2, 3, 0. Die 1 drops out, which leaves 4, 2, 3, 0 and a -1 in
    // the unused last place.
    const float x[kDiceCount] = {0.3f, -0.5f, -0.1f, 0.2f, -0.2f};
    int order[kDiceCount];
    ASSERT_EQ(diceLeftToRight(dice, x, order), 4);
    EXPECT_EQ(order[0], 4);
    EXPECT_EQ(order[1], 2);
    EXPECT_EQ(order[2], 3);
    EXPECT_EQ(order[3], 0);
    EXPECT_EQ(order[4], -1);
}

// Answers with the same die wherever the click lands, so gameClick(0, 0) can stand for a click on
// a chosen die. With both fields at -1 the click meets no die.
struct FixedPicker : DicePicker {
    int tableDie = -1, heldDie = -1;
    int pickTableDie(int, int) override { return tableDie; }
    int pickHeldDie(int, int) override { return heldDie; }
};

class GameKeysTest : public FlowFixture {
  protected:
    GameKeysTest() {
        add<GuiNull>(element_names::kUndoBox);
        add<GuiButton>(element_names::kUndoButton);
        // The flow gets the address, so a test changes what the next click meets by setting the
        // picker's fields.
        flow.setPicker(&picker);
    }

    // Lays the dice apart along x in the order given, left to right.
    void lineUp(const std::array<int, kDiceCount>& leftToRight) {
        // Places run from -0.2 to 0.2 in steps of 0.1. The five indices must differ, or a die left
        // out keeps its old position.
        for (int place = 0; place < kDiceCount; ++place)
            bodies[leftToRight[place]].position.x = -0.2f + 0.1f * float(place);
    }

    void press(std::initializer_list<int> symbols) {
        for (int symbol : symbols)
            flow.gameKey(symbol);
    }

    // From the same state, the keys and the mouse's action must leave the
    // same game, and one that changed.
    void expectSameAsMouse(std::initializer_list<int> keys, const std::function<void()>& mouse,
                           const char* what) {
        GameState before = flow.game();
        press(keys);
        GameState byKeys = flow.game();
        // Both runs need the same start. The restore at the end also takes back the mouse's
        // action, so a test that goes on from the result has to perform the action once more
        // itself.
        flow.model().restore(before);
        mouse();
        EXPECT_TRUE(byKeys == flow.game()) << what;
        EXPECT_FALSE(byKeys == before) << what << ": the keys changed nothing";
        flow.model().restore(before);
    }

    std::string cellButton(int column, int category) {
        return cellName(element_names::kCellButton, column, category);
    }

    FixedPicker picker;
};

TEST_F(GameKeysTest, EachKeyDoesWhatTheMouseDoes) {
    setUp({Human}, {Free, Announced});
    settings.readDiceOnClick = 1; // Enter reads the dice as the click does
    flow.newGame();
    expectSameAsMouse(
        {SDLK_SPACE}, [&] { flow.gameClick(0, 0); }, "release the dice");
    flow.gameClick(0, 0);
    flow.gameUpdate(16);
    settle({2, 2, 5, 6, 2});
    expectSameAsMouse(
        {SDLK_RETURN}, [&] { flow.gameClick(0, 0); }, "read the dice");
    flow.gameClick(0, 0);
    ASSERT_EQ(flow.phase(), TurnPhase::Notice);
    expectSameAsMouse(
        {SDLK_SPACE}, [&] { flow.gameActivation("BUT_NXTSHOOT"); },
        "throw again through the announcement's notice");
    flow.gameClick(0, 0);
    ASSERT_EQ(flow.phase(), TurnPhase::Choose);

    // Die 4 lies third from the left, so key 3 has to match a click that meets die 4.
    lineUp({3, 0, 4, 1, 2});
    picker.tableDie = 4;
    expectSameAsMouse(
        {SDLK_3}, [&] { flow.gameClick(0, 0); }, "hold the third die from the left");
    flow.gameKey(SDLK_3);
    // Once held, the die is met by the held pick instead of the table pick, and it keeps its
    // number 3.
    picker.tableDie = -1;
    picker.heldDie = 4;
    expectSameAsMouse(
        {SDLK_3}, [&] { flow.gameClick(0, 0); }, "free it again");
    expectSameAsMouse(
        {SDLK_SPACE}, [&] { flow.gameActivation("BUT_NXTSHOOT"); }, "throw again");
    expectSameAsMouse(
        {SDLK_RETURN}, [&] { flow.gameActivation("BUT_NXTSHOOT"); },
        "Enter with no cursor throws again");

    const Candidate& best = flow.game().candidates.items[0];
    expectSameAsMouse(
        {SDLK_DOWN, SDLK_RETURN},
        [&] { flow.gameActivation(cellButton(best.column, best.category)); }, "fill the best cell");
    // Down brings the hidden cursor to the best cell and Right takes it to the next column. Only
    // the second column is Announced, so the target must lie in column 1 before the announcing key
    // can be compared.
    const CandidateList& offer = flow.game().candidates;
    CellCursor target =
        moveCellCursor(offer, moveCellCursor(offer, {}, GameKey::Down), GameKey::Right);
    ASSERT_EQ(target.column, 1);
    expectSameAsMouse(
        {SDLK_DOWN, SDLK_RIGHT, SDLK_a},
        [&] { flow.gameActivation(cellButton(target.column, target.category)); },
        "announce in the second column");
}

TEST_F(GameKeysTest, KeysDoNothingWhereTheMouseCannot) {
    setUp({Human, Computer}, {Free});
    flow.newGame();
    humanThrow({1, 2, 3, 4, 6});
    ASSERT_EQ(flow.phase(), TurnPhase::Choose);
    GameState choosing = flow.game();
    // Down moves the cursor while the game still compares equal, so the cursor's position is no
    // part of GameState.
    press({SDLK_a, SDLK_DOWN, SDLK_a, SDLK_h, SDLK_0});
    EXPECT_TRUE(flow.game() == choosing) << "no announcement in a free column";

    // The cursor is still shown from the Down above, so Enter fills its cell instead of throwing
    // again.
    press({SDLK_RETURN});
    ASSERT_TRUE(flow.cellChosen());
    GameState filled = flow.game();
    press({SDLK_1, SDLK_UP, SDLK_a});
    EXPECT_TRUE(flow.game() == filled) << "the dice and the sheet are done for this turn";

    press({SDLK_SPACE});
    ASSERT_TRUE(flow.computerPlaying());
    GameState computer = flow.game();
    press({SDLK_SPACE, SDLK_RETURN, SDLK_1, SDLK_DOWN});
    EXPECT_TRUE(flow.game() == computer) << "the keys are the human's only";
}

// With only a dry column another throw improves nothing: the button is
// hidden, and Space throws no more than a click could.
TEST_F(GameKeysTest, SpaceThrowsAgainOnlyWhereTheButtonIsOffered) {
    setUp({Human}, {Dry});
    flow.newGame();
    humanThrow({1, 2, 3, 4, 6});
    ASSERT_FALSE(active("BUT_NXTSHOOT"));
    GameState choosing = flow.game();
    // Enter is pressed too, since without a cursor it stands for another throw.
    press({SDLK_SPACE, SDLK_RETURN});
    EXPECT_TRUE(flow.game() == choosing);
}

TEST_F(GameKeysTest, ANumberBeyondTheDiceInPlayHoldsNothing) {
    setUp({Human}, {Free});
    flow.newGame();
    humanThrow({1, 2, 3, 4, 6});
    press({SDLK_1, SDLK_2});
    flow.gameActivation("BUT_NXTSHOOT");
    flow.gameClick(0, 0);
    flow.gameUpdate(16);
    settle({1, 2, 5, 5, 5});
    flow.gameClick(0, 0);
    ASSERT_EQ(flow.phase(), TurnPhase::Choose);
    int order[kDiceCount];
    // Two dice were held before this throw, so 5 - 2 = 3 dice have numbers and keys 4 and 5 match
    // none.
    ASSERT_EQ(flow.numberedDice(order), 3);
    GameState before = flow.game();
    press({SDLK_4, SDLK_5});
    EXPECT_TRUE(flow.game() == before);
}

TEST_F(GameKeysTest, TheCursorShowsAsAHoveredCell) {
    setUp({Human}, {Free});
    flow.newGame();
    humanThrow({1, 2, 3, 4, 6});
    press({SDLK_DOWN});
    CellCursor first = flow.cellCursor();
    ASSERT_TRUE(first.shown());
    EXPECT_EQ(find(cellButton(first.column, first.category))->state, STATE_OVER);
    press({SDLK_DOWN});
    CellCursor second = flow.cellCursor();
    ASSERT_FALSE(second == first);
    EXPECT_EQ(find(cellButton(first.column, first.category))->state, STATE_NORMAL);
    EXPECT_EQ(find(cellButton(second.column, second.category))->state, STATE_OVER);
    // Another throw hides the cursor, and the button it stood on has to lose its hovered look as
    // well.
    flow.gameActivation("BUT_NXTSHOOT");
    EXPECT_FALSE(flow.cellCursor().shown());
    EXPECT_EQ(find(cellButton(second.column, second.category))->state, STATE_NORMAL);
}

TEST_F(GameKeysTest, TheUndoButtonShowsWhileAChoiceCanBeTakenBack) {
    setUp({Human, Human}, {Free});
    flow.newGame();
    EXPECT_FALSE(visible("MENU_UNDO"));
    humanThrow({1, 2, 3, 4, 6});
    GameState beforeFill = flow.game();
    EXPECT_FALSE(visible("MENU_UNDO"));
    press({SDLK_DOWN, SDLK_RETURN});
    EXPECT_TRUE(visible("MENU_UNDO"));
    EXPECT_TRUE(active("MENU_UNDO"));
    flow.gameActivation("BUT_UNDO");
    EXPECT_TRUE(flow.game() == beforeFill) << "the button undoes as U does";
    EXPECT_FALSE(visible("MENU_UNDO"));
    // Fills a cell, then passes to the second human. The undo stays on offer across the pass and
    // ends with that player's throw.
    press({SDLK_DOWN, SDLK_RETURN, SDLK_SPACE});
    EXPECT_TRUE(visible("MENU_UNDO")) << "the next player has not thrown yet";
    humanThrow({2, 2, 3, 4, 6});
    EXPECT_FALSE(visible("MENU_UNDO"));
}

} // namespace
