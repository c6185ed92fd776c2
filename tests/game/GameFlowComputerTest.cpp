/*
 * Plays headless games with computer and expert seats and checks what they do against the rules of
 * each column type. The fixture supplies the screen, the dice and the flow, while a recorder
 * registered as the flow's listener keeps a copy of each event. Tests choose the seats and
 * columns, start a game and push time forward, since computer steps come from gameUpdate. They
 * then compare the recorded order of throws, holds and fills with the sheets and the screen
 * elements. The recorder is attached before newGame because the first throw is reported during
 * that call.
 */
#include "FlowFixture.h"
#include "game/expert/ExpertPlayer.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

// What a game told its listener, in order.
struct Recorder : TurnEvents {
    // A copy of the state at the moment of the event. The game goes on changing its own state, so
    // a reference would show later dice and counts.
    struct Event {
        char kind; // t throw, c coefficient, f fill, h hold, e end
        // Column, category and value are -1 where the event has none. The value is the points
        // written for a fill, but the face thrown, not the coefficient, for a coefficient.
        int player, column, category, value, throwsLeft, announcedColumn, announcedCategory;
        DiceState dice;
        bool coefficientPhase;
    };
    std::vector<Event> events;

    void add(char kind, const GameState& game, int column = -1, int category = -1, int value = -1) {
        // The braces fill Event by position, so this list must follow the order of its fields.
        events.push_back({kind, game.currentPlayer, column, category, value, game.throwsLeft,
                          game.announcedColumn, game.announcedCategory, game.dice,
                          game.coefficientPhase});
    }
    void facesRead(const GameState& game) override { add('t', game); }
    void coefficientChosen(const GameState& game, int column, int face) override {
        add('c', game, column, -1, face);
    }
    // The points are read back from the sheet, which relies on the call coming after the cell is
    // written and before the turn passes to another player.
    void cellFilled(const GameState& game, int column, int category) override {
        add('f', game, column, category,
            game.players[game.currentPlayer].sheet.cells[column][category]);
    }
    void diceKept(const GameState& game) override { add('h', game); }
    void gameEnded(const GameState& game) override { add('e', game); }
    int count(char kind) const {
        int n = 0;
        for (const Event& e : events)
            n += e.kind == kind;
        return n;
    }
};

class ComputerFlowTest : public FlowFixture {
  protected:
    ComputerFlowTest() {
        flow.setListener(&recorder);
        // The fixture is built anew for each test, so each one starts from the same std::rand
        // sequence whatever ran before it.
        std::srand(5);
    }
    Recorder recorder;
};

TEST_F(ComputerFlowTest, StepsFollowThePause) {
    setUp({1}, {Free});
    flow.newGame();
    ASSERT_EQ(recorder.count('t'), 1) << "the first throw comes at once";
    EXPECT_EQ(flow.game().throwsLeft, 2);
    EXPECT_EQ(flow.phase(), TurnPhase::Choose);
    EXPECT_TRUE(visible("MENU_GRID"));
    EXPECT_FALSE(active("MENU_GRID"));
    EXPECT_FALSE(offeredCells().empty()) << "the candidates are highlighted";
    flow.gameClick(0, 0); // clicks and messages are the computer's business
    flow.gameActivation("BUT_COL1_YAM");
    // The cell is still open, so neither the click nor the activation reached the sheet.
    EXPECT_EQ(cell(0, 0, CellYam), -1);
    // Each step waits a whole pause: a decision, then a throw or the turn.
    for (int turn = 0; turn < 3; ++turn) {
        // Each round begins just after a throw and ends just after the next one, so the same
        // checks fit whether the computer filled a cell or held dice.
        size_t before = recorder.events.size();
        // One millisecond short of the pause must give nothing, and the next must give exactly one
        // event, which catches both early and doubled steps.
        flow.gameUpdate(1999);
        EXPECT_EQ(recorder.events.size(), before);
        flow.gameUpdate(1);
        ASSERT_EQ(recorder.events.size(), before + 1);
        char decided = recorder.events.back().kind;
        ASSERT_TRUE(decided == 'f' || decided == 'h');
        flow.gameUpdate(1999);
        EXPECT_EQ(recorder.events.size(), before + 1);
        flow.gameUpdate(1);
        if (decided == 'f') {
            // The turn passes and the next throw happens in the same frame.
            ASSERT_EQ(recorder.events.size(), before + 2);
            EXPECT_EQ(recorder.events.back().kind, 't');
            // A new turn has 3 throws and its first is already spent. After a hold the count
            // depends on the turn so far, so only the kind of event is checked there.
            EXPECT_EQ(recorder.events.back().throwsLeft, 2);
        } else {
            EXPECT_EQ(recorder.events.back().kind, 't');
        }
    }
}

// Each speed sets the pause between the computer's steps; its dice rise
// from the table and land, in half a pause, where its throw laid them.
TEST_F(ComputerFlowTest, TheSpeedSetsThePauseAndTheDiceFlyHalfOfIt) {
    const struct {
        int speed;
        float pause;
    } speeds[] = {{ComputerSlow, 3000}, {ComputerNormal, 2000}, {ComputerFast, 1000}};
    for (auto [speed, pause] : speeds) {
        SCOPED_TRACE(speed);
        setUp({1}, {Free});
        settings.computerSpeed = speed;
        flow.newGame();
        ASSERT_EQ(recorder.count('t'), 1);
        EXPECT_TRUE(flow.computerDiceFlying());
        // The flight lasts half a pause, so a quarter is its middle and a second quarter its
        // landing. At the slow speed these are 750 and 1500 ms.
        flow.gameUpdate(pause / 4);
        EXPECT_TRUE(flow.computerDiceFlying());
        float midHeight = bodies[0].position.y;
        flow.gameUpdate(pause / 4);
        EXPECT_FALSE(flow.computerDiceFlying());
        EXPECT_GT(midHeight, bodies[0].position.y + 0.03f) << "the dice rose";
        EXPECT_FLOAT_EQ(bodies[0].position.y, kFeltHeight + kDieHalfExtent) << "and landed";
        // Read from the bodies, the dice show the faces the computer drew.
        DiceState noFaces;
        // Zero is no die face, so matching faces below can only come from the positions of the
        // bodies.
        std::fill(std::begin(noFaces.face), std::end(noFaces.face), 0);
        int shown[kDiceCount];
        DiceThrow(*table.world, table.dice, noFaces).readFaces(shown);
        for (int die = 0; die < kDiceCount; ++die)
            EXPECT_EQ(shown[die], flow.game().dice.face[die]) << "die " << die;
        size_t before = recorder.events.size();
        // Half the pause has gone in flight. At the slow speed this brings the time to 2999 ms,
        // and the next millisecond completes the wait.
        flow.gameUpdate(pause / 2 - 1);
        EXPECT_EQ(recorder.events.size(), before);
        flow.gameUpdate(1);
        EXPECT_EQ(recorder.events.size(), before + 1);
        // The next speed starts a new game and expects exactly one throw, so the events of this
        // one must go.
        recorder.events.clear();
    }
}

// Whole games of computer players: every column type, with and without
// coefficients, ends with complete sheets and their grand totals.
struct GameCase {
    std::vector<int> types;
    int coefficients;
};

class ComputerWholeGame : public ComputerFlowTest,
                          public ::testing::WithParamInterface<GameCase> {};

TEST_P(ComputerWholeGame, EndsWithCompleteSheets) {
    const GameCase& c = GetParam();
    setUp({1, 1}, c.types, c.coefficients);
    flow.newGame();
    runComputers();
    // The steps are capped, so this separates a finished game from one that got stuck. The checks
    // after it need the final event and the results screen.
    ASSERT_TRUE(flow.finished());
    ASSERT_EQ(recorder.events.back().kind, 'e');
    int columns = int(c.types.size());
    // Two players fill 13 categories in each column, so five columns make 130 fills, and 10
    // coefficient events when coefficients are on.
    EXPECT_EQ(recorder.count('f'), 2 * 13 * columns);
    EXPECT_EQ(recorder.count('c'), c.coefficients ? 2 * columns : 0);
    for (int p = 0; p < 2; ++p) {
        int total = 0;
        for (int col = 0; col < columns; ++col) {
            for (int k = 0; k < kCellCount; ++k)
                EXPECT_NE(cell(p, col, k), -1)
                    << "player " << p << " column " << col << " " << cellKey(k);
            total +=
                (cell(p, col, CellTotal1) + cell(p, col, CellTotal2) + cell(p, col, CellBonus)) *
                cell(p, col, CellCoef1);
        }
        EXPECT_EQ(flow.game().players[p].grandTotal, total);
        // The row is looked up by name, since a player's place in the results need not be the seat
        // number.
        const int row = resultRow("P" + std::to_string(p + 1));
        ASSERT_NE(row, 0);
        EXPECT_EQ(text("TXT_SCOREPLAYER" + std::to_string(row)), std::to_string(total));
    }
    // The category expected next for each player and column: downward columns count from 0 up,
    // upward ones from 12, the last category, down.
    int nextDownward[2][5] = {}, nextUpward[2][5] = {{12, 12, 12, 12, 12}, {12, 12, 12, 12, 12}};
    const Recorder::Event* lastThrow = nullptr;
    for (const Recorder::Event& e : recorder.events) {
        if (e.kind == 't') {
            lastThrow = &e;
            if (!e.coefficientPhase) { // where the count keeps going down, to no effect
                EXPECT_GE(e.throwsLeft, 0);
            }
        }
        if (e.kind == 'c') {
            // The cells are read from the finished sheets, so this also shows that the
            // coefficients chosen at the start lasted through the game.
            EXPECT_EQ(cell(e.player, e.column, CellCoef1), coefficientOfFace(e.value));
            EXPECT_EQ(cell(e.player, e.column, CellCoef2), coefficientOfFace(e.value));
        }
        if (e.kind != 'f')
            continue;
        ASSERT_NE(lastThrow, nullptr);
        int type = c.types[size_t(e.column)];
        if (type == Downward) {
            // The counter advances with each fill, so a skipped, repeated or misplaced category
            // fails here.
            EXPECT_EQ(e.category, nextDownward[e.player][e.column]++);
        }
        if (type == Upward) {
            EXPECT_EQ(e.category, nextUpward[e.player][e.column]--);
        }
        // Two throws left means that only the first throw was made; any other count is a later
        // throw, when a dry column gives nothing.
        if (type == Dry && e.throwsLeft != 2) {
            EXPECT_EQ(e.value, 0) << "a dry cell after the first throw";
        }
        if (type == Announced && e.throwsLeft != 2) {
            // Column and category are folded into one number: column 1, category 4 is 17. With no
            // announcement the left side is -14, which matches no cell, so an unannounced fill
            // fails too.
            EXPECT_EQ(e.announcedColumn * 13 + e.announcedCategory, e.column * 13 + e.category)
                << "a later throw fills the announced cell only";
        }
        // Late dry fills are left out because they score 0 whatever the dice. For MINI and MAXI
        // the points are not compared with categoryScore either.
        bool scored = type != Dry || e.throwsLeft == 2;
        if (e.category != CellMini && e.category != CellMaxi && scored) {
            EXPECT_EQ(e.value, categoryScore(e.dice.face, e.category)) << cellKey(e.category);
        }
    }
}

// The types played alone run without coefficients, which covers the case of no coefficient events;
// the two mixed games turn them on.
INSTANTIATE_TEST_SUITE_P(ColumnTypes, ComputerWholeGame,
                         ::testing::Values(GameCase{{Free}, 0}, GameCase{{Dry}, 0},
                                           GameCase{{Announced}, 0}, GameCase{{Downward}, 0},
                                           GameCase{{Upward}, 0},
                                           GameCase{{Dry, Announced, Downward, Upward, Free}, 1},
                                           GameCase{{Announced, Free}, 1}));

// Only-dry columns are filled from the first throw; an announcement holds
// for the rest of the turn.
TEST_F(ComputerFlowTest, DryColumnsTakeTheFirstThrowAndAnnouncementsHold) {
    setUp({1}, {Dry});
    flow.newGame();
    runComputers();
    for (const Recorder::Event& e : recorder.events)
        if (e.kind == 't') {
            // A hold would be followed by a throw with fewer left, so this shows that the computer
            // never throws again in a dry column.
            EXPECT_EQ(e.throwsLeft, 2) << "one throw a turn";
        }

    recorder.events.clear();
    setUp({1}, {Announced});
    flow.newGame();
    runComputers();
    int announcedTurns = 0;
    // Stops one short of the end because each hold is compared with the event after it.
    for (size_t i = 0; i + 1 < recorder.events.size(); ++i) {
        const Recorder::Event& e = recorder.events[i];
        if (e.kind != 'h')
            continue;
        EXPECT_NE(e.announcedColumn, -1) << "in an announced column a throw again announces";
        // Counts the holds made right after a first throw, the moment at which an announcement is
        // made.
        announcedTurns += e.throwsLeft == 2;
        const Recorder::Event& next = recorder.events[i + 1];
        EXPECT_EQ(next.kind, 't');
        // A die out of play at the hold is one set aside, so the next throw must report it with
        // the same face.
        for (int die = 0; die < kDiceCount; ++die)
            if (!e.dice.inPlay[die]) {
                EXPECT_EQ(next.dice.face[die], e.dice.face[die]) << "a held die keeps its face";
            }
    }
    // Without a single such hold the checks in the loop would have passed on nothing.
    EXPECT_GT(announcedTurns, 0);
}

TEST_F(ComputerFlowTest, AnAnnouncementLeavesOnlyItsCellOnOffer) {
    setUp({1}, {Announced});
    flow.newGame();
    // Whether the computer announces depends on its dice, as it may fill a cell straight from the
    // first throw, so turns are played until it does, within a limit.
    for (int step = 0; step < 200 && flow.game().announcedColumn == -1; ++step)
        flow.gameUpdate(GameFlow::kComputerPause);
    ASSERT_NE(flow.game().announcedColumn, -1);
    ASSERT_EQ(flow.phase(), TurnPhase::Throw);
    // The game counts columns from 0 and the buttons from 1, so the only column is COL1.
    std::string cell = "BUT_COL1_" + std::string(cellKey(flow.game().announcedCategory));
    EXPECT_EQ(offeredCells(), std::vector<std::string>{cell});
}

TEST_F(ComputerFlowTest, TheGridIsActiveOnlyForHumans) {
    setUp({0, 1}, {Free});
    flow.newGame();
    EXPECT_TRUE(active("MENU_GRID"));
    humanThrow({6, 6, 6, 6, 6});
    flow.gameActivation("BUT_COL1_YAM");
    // Filling the cell does not pass the turn; this click does, and a short frame is then enough
    // for the computer's throw.
    flow.gameClick(0, 0);
    EXPECT_EQ(flow.game().currentPlayer, 1);
    EXPECT_FALSE(active("MENU_GRID"));
    flow.gameUpdate(16);
    EXPECT_TRUE(visible("MENU_GRID")) << "the computer shows its throw on the sheet";
    runComputers();
    EXPECT_EQ(flow.game().currentPlayer, 0);
    EXPECT_TRUE(active("MENU_GRID"));
    EXPECT_TRUE(flow.diceInHand());
}

TEST_F(ComputerFlowTest, ComputerCoefficientsAfterAHumanOne) {
    setUp({0, 1}, {Free, Free}, 1);
    flow.newGame();
    flow.gameClick(0, 0);
    humanThrow({2, 1, 1, 1, 1});
    // Each throw settles one column's coefficient, so the human is done after two. The computer's
    // two bring the count below to 4.
    humanThrow({1, 1, 1, 1, 1});
    ASSERT_EQ(flow.phase(), TurnPhase::CoefficientsDone);
    flow.gameClick(0, 0);
    EXPECT_EQ(flow.game().currentPlayer, 1);
    EXPECT_TRUE(visible("MENU_GRID"));
    EXPECT_TRUE(active("MENU_GRID"));
    runComputers();
    EXPECT_EQ(recorder.count('c'), 4);
    EXPECT_NE(cell(1, 1, CellCoef1), -1);
    EXPECT_FALSE(flow.coefficientPhase());
    EXPECT_EQ(flow.game().currentPlayer, 0);
    // The coefficient throws must not eat into the first real turn, which starts with all 3
    // throws.
    EXPECT_EQ(flow.game().throwsLeft, 3);
    EXPECT_EQ(flow.phase(), TurnPhase::Throw);
}

// The players menu's third choice makes an expert seat, paced and thrown as
// a computer's; without its tables it plays the computer's moves.
TEST_F(ComputerFlowTest, AnExpertSeatPlaysAsTheComputerWithoutItsTables) {
    setUp({Human, Expert}, {Free});
    flow.newGame();
    EXPECT_EQ(flow.game().players[1].control, Expert);
    humanThrow({6, 6, 6, 6, 6});
    flow.gameActivation("BUT_COL1_YAM");
    flow.gameClick(0, 0);
    ASSERT_EQ(flow.game().currentPlayer, 1);
    EXPECT_TRUE(flow.computerPlaying());
    flow.gameUpdate(16);
    // One throw is the human's and the other the expert's.
    EXPECT_EQ(recorder.count('t'), 2) << "the expert throws in its first frame";
    runComputers();
    EXPECT_EQ(flow.game().currentPlayer, 0);
    EXPECT_EQ(recorder.count('f'), 2);
    // Moves that look right could also come from tables; the fallback count shows that the
    // computer's way of playing was really used.
    EXPECT_GE(flow.model().expertFallbacks(), 1);
}

} // namespace
