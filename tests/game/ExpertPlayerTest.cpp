/*
 * Checks the moves chooseExpertMove picks from strategy tables. Small tables with a few open cells
 * serve hand-made positions, where the move or its expected total is known beforehand. Full-sized
 * tables of random values then serve whole games between two expert seats, where only legality
 * counts: before the turn acts on a choice, the test asks for a move on the same state and passes
 * it to expectLegal.
 */
#include "game/expert/ExpertPlayer.h"
#include "ExpertPositions.h"
#include "game/ComputerTurn.h"
#include "game/expert/ColumnIndex.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

using namespace expert_positions;

// Positions whose best move can be argued by hand.
TEST(ExpertPlayerTest, ChoosesTheObviousMove) {
    struct Case {
        const char* what;
        Position position;
        bool fill;
        int column, category;
        int keep; // bit per die, when not filling
    };
    const int yamAndSixes = bits({CellSixes, CellYam});
    const int fullAndYam = bits({CellFull, CellYam});
    const int suiteAndYam = bits({CellSuite, CellYam});
    const Case cases[] = {
        {"four sixes with only YAM and 6 open: keep the sixes",
         {{Free}, {yamAndSixes}, {}, {6, 2, 6, 6, 6}},
         false,
         -1,
         -1,
         0b11101},
        {"five sixes after the last throw: YAM",
         {{Free}, {yamAndSixes}, {}, {6, 6, 6, 6, 6}, 0},
         true,
         0,
         CellYam,
         0},
        {"a full after the first throw of a dry column: enter it now",
         {{Dry}, {fullAndYam}, {}, {2, 3, 2, 3, 3}},
         true,
         0,
         CellFull,
         0},
        {"a straight after the first throw of an announced column: announce and enter it",
         {{Announced}, {suiteAndYam}, {}, {1, 2, 3, 4, 5}},
         true,
         0,
         CellSuite,
         0},
        {"a downward column at 6 keeps the sixes",
         {{Downward}, {yamAndSixes}, {}, {6, 1, 6, 2, 6}},
         false,
         -1,
         -1,
         0b10101},
        {"a YAM goes to the column of the higher coefficient",
         {{Free, Free}, {yamAndSixes, yamAndSixes}, {1, 3}, {4, 4, 4, 4, 4}},
         true,
         1,
         CellYam,
         0},
    };
    // Tables are built once for each set of open cells and shared by the cases that start from it.
    // A case whose first column has a set not listed here would never run.
    for (int open : {yamAndSixes, fullAndYam, suiteAndYam}) {
        StrategyTables tables = smallTables(open);
        for (const Case& c : cases) {
            if (c.position.open[0] != open)
                continue;
            ExpertMove move;
            ASSERT_TRUE(chooseExpertMove(c.position.state(), tables, move)) << c.what;
            EXPECT_EQ(move.fill, c.fill) << c.what;
            if (c.fill) {
                EXPECT_EQ(move.column, c.column) << c.what;
                EXPECT_EQ(move.category, c.category) << c.what;
                // A filling move is judged by its cell alone. For a keeping move the column and
                // category of the case, both -1, are not compared.
                continue;
            }
            // Die 0 is the lowest bit: with faces 6, 2, 6, 6, 6, keeping the sixes sets bits 0, 2,
            // 3 and 4, which is 0b11101.
            int keep = 0;
            for (int die = 0; die < kDiceCount; ++die)
                keep |= move.keep[die] << die;
            EXPECT_EQ(keep, c.keep) << c.what;
        }
    }
}

// The expected total a move reports is the table's value of the position
// before the turn, on the first throw's average.
TEST(ExpertPlayerTest, ReportsTheExpectedTotal) {
    const int open = bits({CellSixes, CellYam});
    StrategyTables tables = smallTables(open);
    // Two throws are still left, so the move must fill by choice and not because the throws ran
    // out.
    Position position{{Free}, {open}, {}, {6, 6, 6, 6, 6}, 2};
    ExpertMove move;
    ASSERT_TRUE(chooseExpertMove(position.state(), tables, move));
    EXPECT_TRUE(move.fill);
    // Five sixes: YAM now (90) and the sixes' expected score to come.
    int bonus = 0;
    ColumnState afterYam = startState(open).after(CellYam, 90, &bonus);
    EXPECT_NEAR(move.expectedTotal, 90 + tables.byType[Free].valueOf(afterYam), 1e-9);
}

// Tables of arbitrary values: every move the expert makes with them must
// still be one the rules allow.
StrategyTables arbitraryTables(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(0, 300);
    StrategyTables tables;
    for (int type = 0; type < 5; ++type) {
        tables.byType[type].columnType = type;
        // One value for each entry of the column index, so that any column state reached in a game
        // has a value to look up.
        tables.byType[type].values.resize(ColumnIndex::get().size());
        for (float& v : tables.byType[type].values)
            v = value(random);
    }
    return tables;
}

// Holds a move against the rules for the state it was chosen in. An ASSERT here leaves only this
// function, so the caller has to look at HasFailure before playing on.
void expectLegal(const GameState& game, const ExpertMove& move) {
    const DiceState& dice = game.dice;
    if (move.fill) {
        // This must come first and be fatal: the column is used as an index just below.
        ASSERT_TRUE(isOffered(game, move.column, move.category))
            << "cell " << move.column << "," << move.category << " not on offer";
        // With nothing announced yet, filling such a cell announces and enters it at once, which
        // is possible only straight after the first throw, while two throws are left.
        if (game.settings.columnTypes[move.column] == Announced && game.announcedColumn == -1) {
            EXPECT_EQ(game.throwsLeft, 2) << "an announced cell filled after a later throw";
        }
        return;
    }
    SCOPED_TRACE(::testing::Message()
                 << "throws left " << game.throwsLeft << ", announced " << game.announcedColumn
                 << "," << game.announcedCategory << ", move column " << move.column << ","
                 << move.category << ", dice in play " << dice.inPlay[0] << dice.inPlay[1]
                 << dice.inPlay[2] << dice.inPlay[3] << dice.inPlay[4] << ", kept " << move.keep[0]
                 << move.keep[1] << move.keep[2] << move.keep[3] << move.keep[4]);
    EXPECT_GT(game.throwsLeft, 0) << "dice kept with no throw left";
    for (int die = 0; die < kDiceCount; ++die)
        if (!dice.inPlay[die]) {
            EXPECT_TRUE(move.keep[die]) << "a die set aside before is thrown again";
        }
    // In a keeping move the column and category carry an announcement, or a column of -1 for none.
    // Once a cell is announced, later moves of the turn must repeat it.
    if (game.announcedColumn != -1) {
        EXPECT_EQ(move.column, game.announcedColumn) << "the announcement changed";
        EXPECT_EQ(move.category, game.announcedCategory) << "the announcement changed";
    } else if (move.column != -1) {
        EXPECT_EQ(game.throwsLeft, 2) << "an announcement after a later throw";
        EXPECT_EQ(game.settings.columnTypes[move.column], Announced);
        // An empty cell holds -1, and only an empty one may be announced.
        EXPECT_EQ(game.current().sheet.cells[move.column][move.category], -1);
    }
}

TEST(ExpertPlayerTest, MakesOnlyLegalMovesOverWholeGames) {
    const StrategyTables tables = arbitraryTables(7);
    struct Case {
        std::vector<int> types;
        int coefficients;
        int games;
    };
    const Case cases[] = {
        {{Free}, 0, 8},
        {{Dry}, 0, 8},
        {{Announced}, 0, 8},
        {{Downward}, 0, 8},
        {{Upward}, 0, 8},
        {{Dry, Announced, Downward, Upward, Free}, 1, 2},
        {{Announced, Free}, 0, 4},
    };
    // Seeded once for all cases, so they draw on one sequence: changing the number of games in one
    // case changes the dice of those after it.
    std::srand(11);
    for (const Case& c : cases) {
        Settings settings;
        settings.playerCount = 2;
        settings.columnCount = static_cast<int>(c.types.size());
        std::copy(c.types.begin(), c.types.end(), settings.columnTypes);
        settings.useCoefficients = c.coefficients;
        TurnModel::Seat seats[kMaxPlayers];
        seats[0].control = Expert;
        seats[1].control = Expert;
        TurnModel model;
        // The model gets the same tables as the check below, so both choose from the same values.
        model.setExpertTables(&tables);
        ComputerTurn turn;
        for (int g = 0; g < c.games; ++g) {
            model.startGame(settings, seats);
            // The step limit turns a game that gets stuck into a failed assertion after the loop
            // instead of a test that hangs.
            for (int step = 0; step < 10000 && !model.state().finished; ++step) {
                const GameState& state = model.state();
                // Asks for a move only where there is a choice to make: the dice are read, no
                // coefficients are being drawn, the turn's cell is still open and at least one
                // cell is on offer.
                if (state.phase == TurnPhase::Choose && !state.coefficientPhase &&
                    !state.cellChosen && state.candidates.count > 0) {
                    ExpertMove move;
                    ASSERT_TRUE(chooseExpertMove(state, tables, move));
                    // The move is only inspected, never applied. It has to be checked before the
                    // update, because state refers to the model's own state, which the update
                    // changes.
                    expectLegal(state, move);
                    if (HasFailure())
                        return;
                }
                turn.update(model, ComputerTurn::kPause);
            }
            ASSERT_TRUE(model.state().finished);
            for (int p = 0; p < 2; ++p)
                EXPECT_GE(model.state().players[p].grandTotal, 0);
        }
        EXPECT_EQ(model.expertFallbacks(), 0) << "the tables knew every position";
    }
}

} // namespace
