/*
 * Checks the prompt that tells the player what the next click does, from two sides. The first test
 * calls promptFor on states built by hand, each a small change to one human's choice, together
 * with a context for what the state doesn't hold. The flow tests then play real turns through
 * clicks, buttons and keys, and read the prompt from the interface after each step. There the
 * order matters: a throw is released, updated and settled before its faces can be used.
 */
#include "game/TurnPrompt.h"
#include "FlowFixture.h"

#include <SDL/SDL_keysym.h>

#include <functional>

namespace {

// One human choosing on a free and an announced column after the first
// throw, one free cell on offer.
GameState choosing() {
    GameState state;
    state.settings.playerCount = 1;
    state.settings.columnCount = 2;
    state.settings.columnTypes[0] = Free;
    state.settings.columnTypes[1] = Announced;
    state.currentPlayer = 0;
    state.phase = TurnPhase::Choose;
    state.throwsLeft = 2;
    state.candidates.count = 1;
    // Column, category and score: column 0 is the free one, so this cell can be filled but calls
    // for no announcement.
    state.candidates.items[0] = {0, CellYam, 50};
    return state;
}

void offerAnnouncedCell(GameState& state) {
    // Column 1 is the announced one. The count grows after its old value has served as the index,
    // so the cell lands just behind those already listed.
    state.candidates.items[state.candidates.count++] = {1, CellFull, 25};
}

// Every state a turn goes through gives the prompt of what a click there
// does; a state where a click does nothing gives none.
TEST(TurnPrompt, EachStateOfATurnGivesWhatTheNextClickDoes) {
    using Change = std::function<void(GameState&)>;
    // The three flags are: dice are read on a click, the dice are at rest, and throwing again is
    // on offer. The last can be false with throws left, when no throw can help.
    const PromptContext atOnce{false, false, true}, atOnceResting{false, true, true},
        onClickRolling{true, false, true}, onClickResting{true, true, true},
        noThrowAgain{false, false, false};
    const struct Case {
        const char* what;
        Change change;
        PromptContext context;
        TurnPrompt prompt;
    } cases[] = {
        {"dice in the hand", [](GameState& s) { s.phase = TurnPhase::Throw, s.diceInHand = true; },
         atOnce, TurnPrompt::ThrowDice},
        {"a coefficient's die in the hand",
         [](GameState& s) {
             // Only coefficientPhase sets this apart from the five dice in the hand, and it turns
             // the prompt to a single die.
             s.phase = TurnPhase::Throw, s.diceInHand = true, s.coefficientPhase = true;
         },
         atOnce, TurnPrompt::ThrowDie},
        {"rolling dice, read at once", [](GameState& s) { s.phase = TurnPhase::Throw; }, atOnce,
         TurnPrompt::None},
        {"resting dice, read at once: they are being read",
         [](GameState& s) { s.phase = TurnPhase::Throw; }, atOnceResting, TurnPrompt::None},
        {"rolling dice, read on a click: a click does nothing yet",
         [](GameState& s) { s.phase = TurnPhase::Throw; }, onClickRolling, TurnPrompt::None},
        {"resting dice, read on a click", [](GameState& s) { s.phase = TurnPhase::Throw; },
         onClickResting, TurnPrompt::ReadDice},
        {"the coefficients' notice",
         [](GameState& s) { s.phase = TurnPhase::Notice, s.coefficientPhase = true; }, atOnce,
         TurnPrompt::DrawCoefficient},
        {"all coefficients drawn", [](GameState& s) { s.phase = TurnPhase::CoefficientsDone; },
         atOnce, TurnPrompt::CoefficientsDrawn},
        {"choosing with a throw to come", [](GameState&) {}, atOnce, TurnPrompt::KeepThrowOrScore},
        {"choosing where no throw can help", [](GameState&) {}, noThrowAgain, TurnPrompt::Score},
        {"the last throw's notice",
         [](GameState& s) { s.phase = TurnPhase::Notice, s.throwsLeft = 0; }, noThrowAgain,
         TurnPrompt::Score},
        {"no throw left, whatever the button shows", [](GameState& s) { s.throwsLeft = 0; }, atOnce,
         TurnPrompt::Score},
        {"an announcement on offer, and a throw",
         [](GameState& s) { s.phase = TurnPhase::Notice, offerAnnouncedCell(s); }, atOnce,
         TurnPrompt::AnnounceScoreOrThrow},
        {"an announcement on offer, no throw before it", offerAnnouncedCell, noThrowAgain,
         TurnPrompt::AnnounceOrScore},
        {"announced",
         [](GameState& s) {
             offerAnnouncedCell(s);
             // The cell is still listed, but with its column announced the prompt must move on
             // from announcing to throwing or scoring.
             s.announcedColumn = 1, s.announcedCategory = CellFull;
         },
         atOnce, TurnPrompt::ThrowOrScoreAnnounced},
        {"announced, no throw left", [](GameState& s) { s.announcedColumn = 1, s.throwsLeft = 0; },
         atOnce, TurnPrompt::Score},
        {"the cell filled", [](GameState& s) { s.cellChosen = true; }, atOnce, TurnPrompt::EndTurn},
        {"no cell takes the dice",
         [](GameState& s) {
             // cellChosen is set here as for a filled cell, which prompts for the end of the turn;
             // the notice and the empty list are what make this case differ.
             s.phase = TurnPhase::Notice, s.cellChosen = true, s.candidates.count = 0;
         },
         noThrowAgain, TurnPrompt::NothingToScore},
        {"a computer plays",
         [](GameState& s) { s.players[0].control = Computer, s.diceInHand = true; }, atOnce,
         TurnPrompt::None},
        {"the game is over", [](GameState& s) { s.finished = true; }, atOnce, TurnPrompt::None},
        {"no game yet", [](GameState& s) { s.currentPlayer = -1; }, atOnce, TurnPrompt::None},
    };
    for (const Case& c : cases) {
        // Starting anew each time keeps one case's changes out of the next.
        GameState state = choosing();
        c.change(state);
        EXPECT_EQ(promptFor(state, c.context), c.prompt) << c.what;
    }
}

class TurnPromptFlowTest : public FlowFixture {
  protected:
    // -1 means the text is hidden. Otherwise its choice number equals the TurnPrompt value, so
    // both must keep the same order.
    int shownPrompt() { return visible("GRAPH_INTERF_TEXT") ? choice("GRAPH_INTERF_TEXT") : -1; }
};

// A turn of three throws with two holds and a fill takes six clicks: no
// click releases the dice thrown again, reads them, or closes a notice; the
// prompt follows each step.
TEST_F(TurnPromptFlowTest, ATurnOfThreeThrowsTwoHoldsAndAFillTakesSixClicks) {
    struct Picker : DicePicker {
        // The die the next table click finds, with -1 for a click beside the dice; the test sets
        // it before each hold.
        int table = -1;
        int pickTableDie(int, int) override { return table; }
        int pickHeldDie(int, int) override { return -1; }
    } picker;
    // Seat 0 is the human and seat 1 a computer, which takes over once the turn is passed.
    setUp({0, 1}, {Free});
    flow.setPicker(&picker);
    flow.newGame();
    int clicks = 0;
    auto click = [&] {
        ++clicks;
        flow.gameClick(0, 0);
    };
    // One press counts as one click although it arrives twice, first at the table and then at the
    // button.
    auto press = [&](const std::string& name) {
        ++clicks;
        flow.gameClick(0, 0); // the press reaches the table too, away from the dice
        flow.gameActivation(name);
    };
    EXPECT_EQ(shownPrompt(), int(TurnPrompt::ThrowDice));
    click();
    flow.gameUpdate(16);
    EXPECT_EQ(shownPrompt(), -1) << "nothing to click while the dice roll";
    settle({6, 6, 2, 3, 4});
    EXPECT_EQ(shownPrompt(), int(TurnPrompt::KeepThrowOrScore));
    // Die 0 is kept after the first throw and die 1 after the second, both sixes.
    for (int die : {0, 1}) {
        picker.table = die;
        click();
        // Cleared before the button is pressed, or the press would also land on the die just held.
        picker.table = -1;
        press("BUT_NXTSHOOT");
        EXPECT_FALSE(flow.diceInHand()) << "thrown at once";
        // The die held is out of play as soon as the throw starts, before anything settles.
        EXPECT_EQ(dice.inPlay[die], 0);
        flow.gameUpdate(16);
        settle({6, 6, 6, 2, 3});
    }
    EXPECT_EQ(flow.game().throwsLeft, 0);
    EXPECT_EQ(shownPrompt(), int(TurnPrompt::Score));
    press("BUT_COL1_6");
    // The dice end as 6, 6, 6, 2, 3, so the sixes cell, number 5, scores 3 x 6 = 18.
    EXPECT_EQ(cell(0, 0, 5), 18);
    // One click to throw, two for each of the two holds and throws, and one to fill: 1 + 4 + 1 =
    // 6. Passing the turn comes after this count.
    EXPECT_EQ(clicks, 6);
    EXPECT_EQ(shownPrompt(), int(TurnPrompt::EndTurn));
    click();
    EXPECT_TRUE(flow.computerPlaying());
    EXPECT_EQ(shownPrompt(), -1) << "none in a computer's turn";
}

// Read on a click, the prompt asks for it once the dice rest; from the
// keyboard, Space throws again at once as the button does.
TEST_F(TurnPromptFlowTest, ReadOnAClickAndThrowAgainFromTheKeyboard) {
    setUp({0}, {Free});
    // Resting dice now wait for a click instead of being read by the updates.
    settings.readDiceOnClick = 1;
    flow.newGame();
    flow.gameClick(0, 0);
    flow.gameUpdate(16);
    EXPECT_EQ(shownPrompt(), -1);
    settle({1, 2, 3, 4, 6});
    EXPECT_EQ(shownPrompt(), int(TurnPrompt::ReadDice));
    // The same click that threw the dice now reads them, as what it does depends on the state.
    flow.gameClick(0, 0);
    ASSERT_EQ(flow.phase(), TurnPhase::Choose);
    flow.gameKey(SDLK_SPACE);
    EXPECT_EQ(flow.phase(), TurnPhase::Throw);
    EXPECT_FALSE(flow.diceInHand()) << "thrown at once";
    // Three throws less the two already made; the second counts even while its dice still roll.
    EXPECT_EQ(flow.game().throwsLeft, 1);
}

// An announcement's notice and the last throw's notice take no click of
// their own: the press on a cell announces or fills at once.
TEST_F(TurnPromptFlowTest, ACellIsPressedThroughANotice) {
    // The announced column comes first, so BUT_COL1 names its cells and announcedColumn becomes 0.
    setUp({0}, {Announced, Free});
    flow.newGame();
    humanThrow({1, 2, 3, 4, 5});
    ASSERT_EQ(flow.phase(), TurnPhase::Notice);
    EXPECT_EQ(shownPrompt(), int(TurnPrompt::AnnounceScoreOrThrow));
    // Throws are still left, so this press announces the cell and scores nothing yet.
    flow.gameActivation("BUT_COL1_SUITE");
    EXPECT_EQ(flow.game().announcedColumn, 0);
    EXPECT_EQ(shownPrompt(), int(TurnPrompt::ThrowOrScoreAnnounced));
    flow.gameActivation("BUT_NXTSHOOT");
    humanThrow({1, 2, 3, 4, 6});
    flow.gameActivation("BUT_NXTSHOOT");
    humanThrow({1, 2, 3, 4, 6});
    ASSERT_EQ(flow.phase(), TurnPhase::Notice);
    EXPECT_EQ(shownPrompt(), int(TurnPrompt::Score));
    // The same button as for the announcement, but with no throw left it now fills the cell.
    flow.gameActivation("BUT_COL1_SUITE");
    // 1, 2, 3, 4, 6 is no straight, so the announced cell takes 0 though the first throw would
    // have made it.
    EXPECT_EQ(cell(0, 0, CellSuite), 0);
    EXPECT_TRUE(flow.cellChosen());
}

} // namespace
