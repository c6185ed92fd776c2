/*
 * Drives the rules of a turn through the model alone, with dice faces handed in instead of rolled.
 * Helpers bring a game to a chosen point by giving real commands in their order: release, read,
 * then choose. The tests then give one more command and compare whole states, since a refused
 * command must return false and change nothing. Undo, restoring and the computer's timing are
 * checked the same way, so they all lean on the state comparison, which has a test of its own.
 */
#include "game/TurnModel.h"
#include "game/ComputerTurn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Command = std::function<bool(TurnModel&)>;

const int kSixes[kDiceCount] = {6, 6, 6, 6, 6};
// Die 0 shows 1 here, so a later throw of sixes reveals whether it really stayed out of play.
const int kMixed[kDiceCount] = {1, 2, 3, 4, 6};

// A game on the model alone: one seat per control given, one column per type.
TurnModel startedGame(std::vector<PlayerControl> controls, std::vector<int> types,
                      int coefficients = 0) {
    // The counts come from the lists' lengths, so controls may hold at most kMaxPlayers entries
    // and types no more than the settings have columns.
    Settings settings;
    settings.playerCount = int(controls.size());
    settings.columnCount = int(types.size());
    for (size_t c = 0; c < types.size(); ++c)
        settings.columnTypes[c] = types[c];
    // Anything but 0 opens the game on a coefficient's notice instead of with dice in the hand.
    settings.useCoefficients = coefficients;
    TurnModel::Seat seats[kMaxPlayers];
    for (size_t n = 0; n < controls.size(); ++n)
        seats[n].control = controls[n];
    TurnModel model;
    model.startGame(settings, seats);
    return model;
}

// A human turn with its first throw read.
TurnModel thrown(std::vector<int> types) {
    TurnModel model = startedGame({Human}, types);
    // EXPECT and not ASSERT, because gtest's ASSERT macros return nothing and can't be used in a
    // function that returns a value.
    EXPECT_TRUE(model.releaseDice());
    EXPECT_TRUE(model.readThrow(kMixed));
    return model;
}

// A human turn with cells of a free column to choose from.
TurnModel choosing() {
    TurnModel model = thrown({Free});
    // Guards the tests built on this: an announced column would have stopped at a notice after the
    // same throw.
    EXPECT_EQ(model.state().phase, TurnPhase::Choose);
    return model;
}

TurnModel finishedGame() {
    // A lone computer plays the game to its end. Passing a whole pause each time lets every update
    // act, the fixed seed repeats the same rand sequence, and the limit of 1000 steps stops a game
    // that would never finish from hanging the test.
    TurnModel model = startedGame({Computer}, {Downward});
    ComputerTurn computer;
    std::srand(2);
    for (int step = 0; step < 1000 && !model.state().finished; ++step)
        computer.update(model, ComputerTurn::kPause);
    EXPECT_TRUE(model.state().finished);
    return model;
}

// Every command a player can give, by name.
struct NamedCommand {
    const char* name;
    Command command;
};
// The arguments are fixed, so one list serves all situations. Freeing die 0 is expected to be
// taken while choosing even though nothing is held, so a command may succeed without changing
// anything.
const NamedCommand kCommands[] = {
    {"release", [](TurnModel& m) { return m.releaseDice(); }},
    {"read", [](TurnModel& m) { return m.readThrow(kSixes); }},
    {"hold", [](TurnModel& m) { return m.holdDie(0); }},
    {"free", [](TurnModel& m) { return m.freeDie(0); }},
    {"throw again", [](TurnModel& m) { return m.throwAgain(); }},
    {"announce", [](TurnModel& m) { return m.announce(0, CellYam); }},
    {"fill", [](TurnModel& m) { return m.fillCell(0, CellOnes); }},
    {"close notice", [](TurnModel& m) { return m.closeNotice(); }},
    {"pass", [](TurnModel& m) { return m.passTurn(); }},
    {"finish coefficients", [](TurnModel& m) { return m.finishCoefficients(); }},
    {"computer throw", [](TurnModel& m) { return m.computerThrew(kSixes); }},
    {"computer coefficient", [](TurnModel& m) { return m.computerDrawCoefficient(); }},
    {"computer decision", [](TurnModel& m) { return m.computerDecide(); }},
    {"computer pass", [](TurnModel& m) { return m.computerPassTurn(); }},
    {"undo", [](TurnModel& m) { return m.undo(); }},
};

// Where a game stands, and the commands it takes there; every other
// command is refused and leaves the whole state as it was.
TEST(TurnModelTest, EachSituationTakesOnlyItsOwnCommands) {
    // The situation is kept as a function that builds it, not as a model, so that it can be made
    // anew for each command.
    struct Situation {
        const char* what;
        std::function<TurnModel()> make;
        std::vector<const char*> taken;
    } situations[] = {
        {"dice in a human's hand", [] { return startedGame({Human}, {Free}); }, {"release"}},
        {"a human's dice rolling",
         [] {
             TurnModel m = startedGame({Human}, {Free});
             // Released but not read: the dice count as rolling until readThrow brings their
             // faces.
             m.releaseDice();
             return m;
         },
         {"read"}},
        {"a human choosing", [] { return choosing(); }, {"hold", "free", "throw again", "fill"}},
        {"a human's first throw read with an announced column open",
         [] { return thrown({Announced}); },
         {"close notice"}},
        {"a human's cell filled",
         [] {
             TurnModel m = choosing();
             m.fillCell(0, CellOnes);
             return m;
         },
         {"pass", "undo"}},
        {"a coefficient to draw", [] { return startedGame({Human}, {Free}, 1); }, {"close notice"}},
        {"a computer to throw", [] { return startedGame({Computer}, {Free}); }, {"computer throw"}},
        {"the game over", finishedGame, {}},
    };
    for (const Situation& situation : situations) {
        for (const NamedCommand& c : kCommands) {
            // A taken command changes the game and would spoil the check of the next one, so each
            // starts from a new model.
            TurnModel model = situation.make();
            GameState before = model.state();
            // Names are compared as strings, since two equal literals need not share one address.
            bool expected =
                std::find_if(situation.taken.begin(), situation.taken.end(), [&](const char* name) {
                    return std::string(name) == c.name;
                }) != situation.taken.end();
            EXPECT_EQ(c.command(model), expected) << situation.what << ": " << c.name;
            // Only refusals are compared with the state before; a taken command may or may not
            // change it.
            if (!expected) {
                EXPECT_TRUE(model.state() == before) << situation.what << ": " << c.name;
            }
        }
    }
}

// A die set aside before the latest throw stays out: it can be neither
// held again nor freed; a die thrown can be held and freed.
TEST(TurnModelTest, OnlyDiceInPlayAreHeldOrFreed) {
    TurnModel model = choosing();
    // Die 0 holds a 1 from the mixed throw. Throwing again takes it out of play, which is more
    // than being held: a held die can still be freed.
    ASSERT_TRUE(model.holdDie(0));
    ASSERT_TRUE(model.throwAgain());
    ASSERT_TRUE(model.releaseDice());
    // Five sixes are handed in, but only the four dice in play take them.
    ASSERT_TRUE(model.readThrow(kSixes));
    ASSERT_EQ(model.state().phase, TurnPhase::Choose);
    EXPECT_EQ(model.state().dice.face[0], 1) << "out of play, it kept its face";
    EXPECT_FALSE(model.freeDie(0));
    EXPECT_FALSE(model.holdDie(0));
    EXPECT_TRUE(model.holdDie(1));
    EXPECT_EQ(model.state().dice.held[1], 1);
    EXPECT_TRUE(model.freeDie(1));
    EXPECT_EQ(model.state().dice.held[1], 0);
    // Valid dice run from 0 to kDiceCount - 1; the numbers just outside on either end are refused.
    EXPECT_FALSE(model.holdDie(kDiceCount));
    EXPECT_FALSE(model.freeDie(-1));
}

// A state taken mid-turn and put back gives the same game again.
TEST(TurnModelTest, ARestoredStatePlaysOnTheSame) {
    TurnModel model = choosing();
    // A copy by value, so the fill below can't alter it.
    GameState taken = model.state();
    ASSERT_TRUE(model.fillCell(0, CellSixes));
    GameState filled = model.state();
    EXPECT_FALSE(filled == taken);
    model.restore(taken);
    EXPECT_TRUE(model.state() == taken);
    // -1 marks a cell not filled yet, which keeps it apart from a cell scored 0.
    EXPECT_EQ(model.state().players[0].sheet.cells[0][CellSixes], -1);
    // The same fill must be accepted again and lead to an equal state, so nothing of the first one
    // may linger in the model.
    ASSERT_TRUE(model.fillCell(0, CellSixes));
    EXPECT_TRUE(model.state() == filled);
}

// An undo gives back the state just before a human's fill or announcement,
// until dice are thrown again or a computer plays.
TEST(TurnModelTest, UndoTakesBackTheLatestChoiceUntilTheNextThrow) {
    // Each case makes one choice, runs afterChoice and then tries an undo. Passing to a human
    // keeps the undo; passing to a computer or releasing dice drops it.
    struct Case {
        const char* what;
        std::vector<int> types;
        std::vector<PlayerControl> seats;
        std::function<void(TurnModel&)> afterChoice;
        bool undone;
    } cases[] = {
        {"a fill", {Free}, {Human}, [](TurnModel&) {}, true},
        {"a fill, the turn passed to a human",
         {Free},
         {Human, Human},
         [](TurnModel& m) { m.passTurn(); },
         true},
        {"a fill, the next human threw",
         {Free},
         {Human, Human},
         [](TurnModel& m) {
             m.passTurn();
             m.releaseDice();
         },
         false},
        {"a fill, the turn passed to a computer",
         {Free},
         {Human, Computer},
         [](TurnModel& m) { m.passTurn(); },
         false},
        {"a fill undone once already", {Free}, {Human}, [](TurnModel& m) { m.undo(); }, false},
        {"an announcement", {Announced}, {Human}, [](TurnModel&) {}, true},
        {"an announcement, then a throw",
         {Announced},
         {Human},
         [](TurnModel& m) {
             // Throwing again only puts the dice back in the hand here; the release is the throw
             // itself.
             m.throwAgain();
             m.releaseDice();
         },
         false},
    };
    for (const Case& c : cases) {
        TurnModel model = startedGame(c.seats, c.types);
        ASSERT_TRUE(model.releaseDice()) << c.what;
        ASSERT_TRUE(model.readThrow(kSixes)) << c.what;
        // A free column has no notice, so the command is refused there and its result is left
        // unchecked.
        model.closeNotice(); // the announced column's notice
        GameState beforeChoice = model.state();
        // One line serves both kinds of column: a free column refuses the announcement and the
        // fill is tried, while an announced column takes it and the || skips the fill.
        ASSERT_TRUE(model.announce(0, CellYam) || model.fillCell(0, CellYam)) << c.what;
        c.afterChoice(model);
        EXPECT_EQ(model.undo(), c.undone) << c.what;
        if (c.undone) {
            EXPECT_TRUE(model.state() == beforeChoice) << c.what;
            EXPECT_EQ(model.state().phase, TurnPhase::Choose) << c.what;
        }
    }
}

// Each part of the state counts in the comparison.
TEST(TurnModelTest, StatesDifferingAnywhereCompareUnequal) {
    // One seat and one column are in use, yet the changes below reach seat 5 and column 4: the
    // comparison may not stop at the counts. The change of a score needs at least one candidate,
    // which a free column gives.
    const GameState base = choosing().state();
    const std::function<void(GameState&)> changes[] = {
        [](GameState& s) { s.settings.columnTypes[4] = Upward; },
        [](GameState& s) { s.settings.control[5] = Human; },
        [](GameState& s) { s.players[5].sheet.cells[4][CellCoef2] = 3; },
        [](GameState& s) { s.players[1].name[63] = u'x'; },
        [](GameState& s) { s.players[0].grandTotal = 12; },
        [](GameState& s) { s.currentPlayer = 1; },
        [](GameState& s) { s.throwsLeft = 0; },
        [](GameState& s) { s.announcedCategory = 3; },
        [](GameState& s) { s.candidates.items[s.candidates.count - 1].score += 1; },
        [](GameState& s) { s.dice.held[4] = 1; },
        [](GameState& s) { s.dice.inPlay[4] = 0; },
        [](GameState& s) { s.phase = TurnPhase::Notice; },
        [](GameState& s) { s.cellChosen = true; },
        [](GameState& s) { s.diceInHand = true; },
        [](GameState& s) { s.turn += 1; },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        // Each change is made on its own copy, so one missed field can't hide behind another.
        GameState changed = base;
        changes[i](changed);
        EXPECT_FALSE(changed == base) << "change " << i;
    }
    GameState beyondTheList = base;
    // The last slot of the array lies past candidates.count, where leftovers must not make two
    // equal states differ.
    beyondTheList.candidates.items[kMaxColumns * kCategoryCount - 1].score = 99;
    EXPECT_TRUE(beyondTheList == base) << "only the listed candidates count";
}

// A computer's new turn throws at once; each later step waits a whole pause.
TEST(TurnModelTest, TheComputerStepsAfterEachPause) {
    std::srand(4);
    TurnModel model = startedGame({Computer}, {Free});
    ComputerTurn computer;
    // The result is true when the computer has thrown.
    EXPECT_TRUE(computer.update(model, 20)) << "the first throw comes at once";
    EXPECT_EQ(model.state().throwsLeft, 2);
    const DiceLayout& layout = computer.layout();
    for (int die = 0; die < kDiceCount; ++die)
        EXPECT_EQ(layout.face[die], model.state().dice.face[die]);
    GameState thrown = model.state();
    // The 20 passed to the first update must not count towards this pause, or kPause - 1 would
    // already end it. The single unit below completes it exactly.
    EXPECT_FALSE(computer.update(model, ComputerTurn::kPause - 1));
    EXPECT_TRUE(model.state() == thrown) << "still within the pause";
    computer.update(model, 1);
    EXPECT_FALSE(model.state() == thrown) << "a decision once the pause is over";
}

} // namespace
