#include "game/expert/ExpertHint.h"
#include "ExpertPositions.h"

#include <gtest/gtest.h>

namespace {

using namespace expert_positions;

int keptDice(const ExpertMove& move) {
    int keep = 0;
    for (int die = 0; die < kDiceCount; ++die)
        keep |= move.keep[die] << die;
    return keep;
}

class ExpertHintTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { tables = new StrategyTables(smallTables(yamAndSixes())); }
    static void TearDownTestSuite() { delete tables; }
    static int yamAndSixes() { return bits({CellSixes, CellYam}); }

    static StrategyTables* tables;
};
StrategyTables* ExpertHintTest::tables = nullptr;

// Four sixes after the first throw, only YAM and 6 open: keep the sixes;
// five sixes after the last: fill YAM, with the table's expected total.
TEST_F(ExpertHintTest, SaysTheExpertsMove) {
    Position position{{Free}, {yamAndSixes()}, {}, {6, 2, 6, 6, 6}};
    ExpertMove hint;
    ASSERT_TRUE(expertHint(position.state(), *tables, hint));
    EXPECT_FALSE(hint.fill);
    EXPECT_EQ(keptDice(hint), 0b11101);

    Position last{{Free}, {yamAndSixes()}, {}, {6, 6, 6, 6, 6}, 0};
    ASSERT_TRUE(expertHint(last.state(), *tables, hint));
    EXPECT_TRUE(hint.fill);
    EXPECT_EQ(hint.category, CellYam);
    int bonus = 0;
    ColumnState afterYam = startState(yamAndSixes()).after(CellYam, 90, &bonus);
    EXPECT_NEAR(hint.expectedTotal, 90 + tables->byType[Free].valueOf(afterYam), 1e-9);
}

// The player's own picks of this throw are no part of the position: a die
// picked up still counts as free, one set aside before the throw stays kept.
TEST_F(ExpertHintTest, CountsDicePickedUpThisThrowAsFree) {
    GameState game = Position{{Free}, {yamAndSixes()}, {}, {6, 2, 6, 6, 6}}.state();
    game.dice.held[1] = 1; // the 2, picked up by the player
    ExpertMove hint;
    ASSERT_TRUE(expertHint(game, *tables, hint));
    EXPECT_EQ(keptDice(hint), 0b11101);

    // Set aside before this throw, the 2 rules out a YAM: the three sixes
    // are kept (with the 2) for a last throw of the 1.
    game.throwsLeft = 1;
    game.dice.face[4] = 1;
    game.dice.inPlay[1] = 0;
    ASSERT_TRUE(expertHint(game, *tables, hint));
    EXPECT_FALSE(hint.fill);
    EXPECT_EQ(keptDice(hint), 0b01111);
}

TEST_F(ExpertHintTest, NoHintOutsideAHumansChoice) {
    struct Case {
        const char* what;
        void (*change)(GameState&);
    };
    const Case cases[] = {
        {"a computer plays", [](GameState& g) { g.players[0].control = Computer; }},
        {"the expert plays", [](GameState& g) { g.players[0].control = Expert; }},
        {"the dice are not read yet", [](GameState& g) { g.phase = TurnPhase::Throw; }},
        {"a notice is open", [](GameState& g) { g.phase = TurnPhase::Notice; }},
        {"the coefficients are drawn", [](GameState& g) { g.coefficientPhase = true; }},
        {"the turn's cell is filled", [](GameState& g) { g.cellChosen = true; }},
        {"the game is over", [](GameState& g) { g.finished = true; }},
    };
    const GameState base = Position{{Free}, {yamAndSixes()}, {}, {6, 2, 6, 6, 6}}.state();
    ExpertMove hint;
    ASSERT_TRUE(expertHint(base, *tables, hint));
    for (const Case& c : cases) {
        GameState game = base;
        c.change(game);
        EXPECT_FALSE(expertHint(game, *tables, hint)) << c.what;
    }
}

} // namespace
