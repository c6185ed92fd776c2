/*
 * Plays the computer player's decisions on hand-made sheets and dice, without a turn model. A test
 * resets the game with columns(), fills cells until only the interesting ones are open, sets the
 * dice, and then either calls decide() for a whole step or builds the candidates and asks one rule
 * directly. The candidates live in the game and depend on sheet and dice, so they are rebuilt
 * after either changes. Categories 0 to 5 are the numbers "1" to "6", one below their face.
 */
#include "ComputerPlayerFixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

class ComputerPlayerTest : public ComputerPlayerFixture {
  protected:
    void fill(int column, std::initializer_list<int> categories, int value = 1) {
        for (int category : categories)
            game.current().sheet.cells[column][category] = value;
        // The cells are written directly rather than through commitCell, so the totals have to be
        // brought up to date here.
        updateTotals(game);
    }
    // A MAXI of 30 leaves any MINI its score.
    void fillAllBut(int column, int category) {
        for (int j = 0; j < kCategoryCount; ++j)
            if (j != category)
                game.current().sheet.cells[column][j] = j == CellMaxi ? 30 : 1;
        updateTotals(game);
    }
    // The decision, played on the fixture's game and dice as the turn
    // model plays it.
    ComputerDecision decide() {
        // The candidates come first because the decision picks from them. decideAfterThrow takes
        // the game alone, so the fixture's dice are copied into it as well.
        buildCandidates(game, dice.face);
        game.dice = dice;
        ComputerDecision decision = decideAfterThrow(game);
        // A filled cell ends the step: nothing is announced and the dice stay as they were, so a
        // test may go on using them.
        if (decision.filled) {
            commitCell(game, dice.face, decision.column, decision.category);
            return decision;
        }
        // Kept in the game, not in the dice, so the announcement still binds later calls of
        // decide() after a test has replaced the dice.
        if (decision.announces) {
            game.announcedColumn = decision.target.column;
            game.announcedCategory = decision.target.category;
        }
        for (int die = 0; die < kDiceCount; ++die) {
            dice.held[die] = decision.held[die];
            // Dice only ever leave play here. One already set aside stays out even if this
            // decision does not hold it, while one in play stays in only if it is not held.
            if (dice.inPlay[die])
                dice.inPlay[die] = !decision.held[die];
        }
        return decision;
    }
    int cell(int column, int category) { return game.current().sheet.cells[column][category]; }
};

TEST_F(ComputerPlayerTest, FiveSixesTakeTheFiveOfAKindCellAtOnce) {
    // The whole column is open, so the hand would also fit "6" for 30; the 90 is taken with two
    // throws still left.
    columns({Free});
    dice = diceShowing({6, 6, 6, 6, 6});
    ComputerDecision decision = decide();
    ASSERT_TRUE(decision.filled);
    EXPECT_EQ(decision.category, CellYam);
    EXPECT_EQ(cell(0, CellYam), 90);
}

TEST_F(ComputerPlayerTest, NoTargetRethrowsEveryDie) {
    columns({Free});
    // Chosen to fail every test: no pair, a 1 and a 6 together spoil the straight, and the sum of
    // 16 is too low for MINI and MAXI and too high for CellEight.
    dice = diceShowing({1, 2, 3, 4, 6});
    ComputerDecision decision = decide();
    EXPECT_FALSE(decision.filled);
    EXPECT_EQ(decision.target.category, -1);
    for (int die = 0; die < kDiceCount; ++die) {
        EXPECT_EQ(dice.held[die], 0) << die;
        EXPECT_EQ(dice.inPlay[die], 1) << die;
    }
    EXPECT_EQ(game.announcedColumn, -1);
}

TEST_F(ComputerPlayerTest, AStraightKeepsOneDieOfEachFace) {
    columns({Free});
    // Otherwise the pair of fives would make "5" a target too. The sum of 19 keeps MINI and MAXI
    // out.
    fill(0, {4}); // "5" already filled
    dice = diceShowing({2, 3, 4, 5, 5});
    ComputerDecision decision = decide();
    EXPECT_FALSE(decision.filled);
    EXPECT_EQ(decision.target.category, CellSuite);
    // Of two equal dice the later one is held, so die 3 goes back and die 4 stays.
    const int inPlay[kDiceCount] = {0, 0, 0, 1, 0}; // only the first 5 is thrown again
    for (int die = 0; die < kDiceCount; ++die)
        EXPECT_EQ(dice.inPlay[die], inPlay[die]) << "die " << die;
}

TEST_F(ComputerPlayerTest, ATargetInAnAnnouncedColumnIsAnnouncedAndKept) {
    columns({Announced});
    dice = diceShowing({3, 3, 1, 5, 6});
    ComputerDecision first = decide();
    ASSERT_FALSE(first.filled);
    EXPECT_EQ(game.announcedColumn, 0);
    EXPECT_EQ(game.announcedCategory, first.target.category);
    EXPECT_EQ(first.target.category, 2); // the pair of threes, best scoring of the tests passed

    // The next throw brings five sixes; the announced "3" is still the only
    // cell, and its dice are the ones held.
    game.throwsLeft = 1;
    // The threes are marked out of play, as the first decision left them. The three sixes would
    // suit other cells, but the announcement leaves a single candidate.
    dice = diceShowing({3, 3, 6, 6, 6}, {0, 0, 1, 1, 1});
    ComputerDecision second = decide();
    ASSERT_FALSE(second.filled);
    EXPECT_EQ(second.target.category, 2);
    EXPECT_EQ(game.candidates.count, 1);
    const int inPlay[kDiceCount] = {0, 0, 1, 1, 1};
    for (int die = 0; die < kDiceCount; ++die)
        EXPECT_EQ(dice.inPlay[die], inPlay[die]) << "die " << die;

    // With no throw left the announced cell has to be filled: three threes make 9.
    game.throwsLeft = 0;
    dice = diceShowing({3, 3, 3, 1, 2}, {0, 0, 1, 1, 1});
    ComputerDecision last = decide();
    ASSERT_TRUE(last.filled);
    EXPECT_EQ(cell(0, 2), 9);
}

TEST_F(ComputerPlayerTest, AnyNumberIsWorthAnnouncingWhenOnlyAnnouncedColumnsRemain) {
    columns({Announced, Free});
    // All 13 cells are filled, so the free column no longer counts and the announced one decides
    // alone. A single 6 would not be enough in a free column.
    fill(1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    dice = diceShowing({1, 2, 3, 5, 6});
    ComputerDecision decision = decide();
    EXPECT_EQ(decision.target.category, 5); // "6", first in the list, from one die
    EXPECT_EQ(game.announcedCategory, 5);
}

TEST_F(ComputerPlayerTest, AnnouncedCandidatesCountDownAlongTheList) {
    columns({Announced, Dry});
    fill(0, {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12}); // "1" and MINI are left
    // Replaces the 1 that fill() has just written, so that MINI keeps its score. The totals follow
    // with the next fill().
    game.current().sheet.cells[0][CellMaxi] = 30;
    fill(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    // No die shows a 1 either, so neither announced candidate has anything in its favour.
    dice = diceShowing({6, 6, 5, 4, 4}); // MINI 25 fails its test
    ComputerDecision decision = decide();
    ASSERT_FALSE(decision.filled);
    EXPECT_EQ(decision.target.column, 0);
    EXPECT_EQ(decision.target.category, 0) << "the last announced candidate is played for";
}

TEST_F(ComputerPlayerTest, DryColumnsAreNeverPlayedFor) {
    columns({Dry, Free});
    fill(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}); // the free "1" is left
    // The sum of 21 would also pass for the dry MINI and MAXI, so only the column's type keeps the
    // target at -1.
    dice = diceShowing({6, 6, 2, 3, 4});              // the dry "6" has a pair
    ComputerDecision decision = decide();
    ASSERT_FALSE(decision.filled);
    EXPECT_EQ(decision.target.category, -1);
}

TEST_F(ComputerPlayerTest, TakeTestPerCategory) {
    struct Case {
        int faces[5];
        int emptyCategory; // the column's only empty cell
        bool taken;
    };
    // The pairs sit on both sides of a limit where they can: 25 against 24 for MAXI, three fours
    // against two for "4". MINI is taken at 22 alone, neither at 21 nor at 23.
    const Case cases[] = {
        {{6, 6, 6, 6, 1}, CellCarre, true},  {{6, 6, 6, 1, 2}, CellCarre, false},
        {{2, 2, 3, 3, 3}, CellFull, true},   {{1, 1, 1, 2, 2}, CellEight, true},
        {{1, 1, 1, 2, 6}, CellEight, false}, {{2, 3, 4, 5, 6}, CellSuite, true},
        {{6, 6, 6, 6, 1}, CellMaxi, true},   {{6, 6, 6, 5, 1}, CellMaxi, false}, // 24
        {{6, 6, 6, 3, 1}, CellMini, true},   {{6, 6, 6, 2, 1}, CellMini, false}, // 22, 21
        {{6, 6, 6, 4, 1}, CellMini, false},                                      // 23
        {{4, 4, 4, 1, 2}, 3, true},          {{4, 4, 1, 2, 3}, 3, false},
        {{3, 3, 3, 3, 3}, CellYam, true},    {{3, 3, 3, 3, 2}, CellYam, false},
    };
    for (const Case& c : cases) {
        columns({Free});
        fillAllBut(0, c.emptyCategory);
        dice = diceShowing({c.faces[0], c.faces[1], c.faces[2], c.faces[3], c.faces[4]});
        buildCandidates(game, dice.face);
        // One empty cell gives one candidate, so index 0 means taken.
        EXPECT_EQ(acceptedCandidate(game) == 0, c.taken)
            << diceText(dice) << "for " << cellKey(c.emptyCategory);
    }
}

TEST_F(ComputerPlayerTest, NoThrowLeftOrOnlyDryColumnsTakeTheBestCandidate) {
    columns({Free});
    dice = diceShowing({1, 2, 3, 4, 6});
    // The same dice are refused while throws remain; with none left the best candidate is taken
    // without passing a test.
    game.throwsLeft = 0;
    buildCandidates(game, dice.face);
    EXPECT_EQ(acceptedCandidate(game), 0);

    // columns() resets the game but not the dice, so 1, 2, 3, 4, 6 serve all four parts. Here two
    // throws are left, and a dry cell must be filled from the first.
    columns({Dry, Dry});
    fill(1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}); // a complete column does not count
    ComputerDecision decision = decide();
    ASSERT_TRUE(decision.filled);
    EXPECT_EQ(decision.category, 5); // "6": 6, the best score
    EXPECT_EQ(cell(0, 5), 6);

    columns({Dry, Free});
    buildCandidates(game, dice.face);
    EXPECT_EQ(acceptedCandidate(game), -1) << "a free column is left";

    columns({Dry});
    // Overrides the 2 set by columns(). The first throw is over, so the dry column no longer
    // forces a choice.
    game.throwsLeft = 1;
    buildCandidates(game, dice.face);
    EXPECT_EQ(acceptedCandidate(game), -1) << "after the second throw a dry cell scores nothing";
}

TEST_F(ComputerPlayerTest, ColumnSituations) {
    struct Case {
        std::initializer_list<int> types;
        int throwsLeft;
        ColumnSituation expected;
    };
    // Announced columns count as such only while two throws are left, so the same pair turns Mixed
    // at one. Downward and Upward are both forced and may be combined; a dry column beside them
    // makes it Mixed.
    const Case cases[] = {
        {{Announced, Announced}, 2, ColumnSituation::AllAnnounced},
        {{Announced, Announced}, 1, ColumnSituation::Mixed},
        {{Announced, Free}, 2, ColumnSituation::Mixed},
        {{Downward, Upward}, 2, ColumnSituation::AllForced},
        {{Downward, Dry}, 1, ColumnSituation::Mixed},
    };
    for (const Case& c : cases) {
        columns(c.types);
        game.throwsLeft = c.throwsLeft;
        EXPECT_EQ(columnSituation(game), c.expected) << &c - cases;
    }
    columns({Downward, Free});
    fill(1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    EXPECT_EQ(columnSituation(game), ColumnSituation::AllForced) << "complete columns do not count";
}

TEST_F(ComputerPlayerTest, TargetTestsPerCategory) {
    struct Case {
        int faces[5];
        int inPlay[5];
        int category; // the only candidate
        bool forced;  // a downward column instead of a free one
        bool target;
    };
    // Dice set aside restrict what can still be reached. For CellYam, a 5 and a 1 set aside rule
    // out five alike although three fives show; for CellCarre, two fives set aside and a third in
    // play are enough.
    const Case cases[] = {
        {{3, 3, 1, 2, 6}, {1, 1, 1, 1, 1}, 2, 0, true},
        {{3, 1, 2, 5, 6}, {1, 1, 1, 1, 1}, 2, 0, false},
        {{3, 1, 2, 5, 6}, {1, 1, 1, 1, 1}, 2, 1, true},         // forced columns take any
        {{4, 4, 4, 5, 3}, {1, 1, 1, 1, 1}, CellMini, 0, true},  // sum 20
        {{6, 4, 4, 5, 6}, {1, 1, 1, 1, 1}, CellMini, 0, false}, // sum 25
        {{1, 1, 4, 6, 6}, {1, 1, 1, 1, 1}, CellMaxi, 0, false}, // sum 18
        {{1, 1, 1, 6, 6}, {1, 1, 1, 1, 1}, CellFull, 0, true},
        {{1, 1, 2, 6, 6}, {0, 1, 1, 0, 0}, CellFull, 0, false}, // three held
        {{1, 1, 2, 6, 6}, {1, 1, 0, 1, 1}, CellFull, 0, true},
        {{5, 5, 5, 1, 2}, {1, 1, 1, 1, 1}, CellCarre, 0, true},
        {{5, 5, 5, 1, 2}, {0, 0, 1, 1, 1}, CellCarre, 0, true},
        {{5, 5, 5, 1, 2}, {0, 1, 1, 0, 1}, CellYam, 0, false}, // held dice differ
        {{5, 5, 1, 1, 2}, {1, 1, 1, 1, 1}, CellYam, 0, false},
        {{2, 2, 2, 2, 2}, {1, 1, 1, 1, 1}, CellEight, 0, true},  // sum 10
        {{1, 2, 3, 2, 3}, {1, 1, 1, 1, 1}, CellEight, 0, false}, // sum 11
        {{2, 3, 4, 5, 5}, {1, 1, 1, 1, 1}, CellSuite, 0, true},
        {{1, 2, 3, 4, 6}, {1, 1, 1, 1, 1}, CellSuite, 0, false},
    };
    for (const Case& c : cases) {
        columns({c.forced ? Downward : Free});
        // A downward column offers its next cell only, so with "1" and "2" filled the candidate is
        // "3". The forced case must therefore name category 2.
        if (c.forced)
            fill(0, {0, 1}); // offers "3" only
        else
            fillAllBut(0, c.category);
        dice = diceShowing({c.faces[0], c.faces[1], c.faces[2], c.faces[3], c.faces[4]},
                           {c.inPlay[0], c.inPlay[1], c.inPlay[2], c.inPlay[3], c.inPlay[4]});
        buildCandidates(game, dice.face);
        Target target = chooseTarget(game, dice);
        EXPECT_EQ(target.category != -1, c.target)
            << diceText(dice) << "for " << cellKey(c.category);
    }
}

TEST_F(ComputerPlayerTest, StraightTest) {
    struct Case {
        int faces[5];
        int inPlay[5];
        bool worth;
    };
    // A straight needs five different faces and dice set aside are not thrown again, so two threes
    // set aside rule it out, while one of them still in play can change.
    const Case cases[] = {
        {{2, 3, 4, 5, 5}, {1, 1, 1, 1, 1}, true},
        {{1, 2, 3, 4, 6}, {1, 1, 1, 1, 1}, false}, // a 1 and a 6 both seen
        {{2, 3, 4, 1, 1}, {1, 1, 1, 1, 1}, true},
        {{2, 2, 4, 1, 1}, {1, 1, 1, 1, 1}, false}, // two singles
        {{2, 3, 3, 5, 6}, {1, 0, 0, 1, 1}, false}, // two held threes
        {{2, 3, 3, 5, 6}, {1, 0, 1, 1, 1}, true},  // one held three
        {{6, 3, 4, 5, 5}, {1, 1, 1, 1, 1}, true},  // a six but no one
        {{1, 3, 4, 5, 2}, {1, 1, 1, 1, 1}, true},
    };
    for (const Case& c : cases) {
        // Hides the fixture's dice. The rule looks at the dice alone, so no columns or candidates
        // are prepared.
        DiceState dice =
            diceShowing({c.faces[0], c.faces[1], c.faces[2], c.faces[3], c.faces[4]},
                        {c.inPlay[0], c.inPlay[1], c.inPlay[2], c.inPlay[3], c.inPlay[4]});
        EXPECT_EQ(straightWorthPlaying(dice), c.worth) << diceText(dice);
    }
}

TEST_F(ComputerPlayerTest, DiceHeldPerCategory) {
    struct Case {
        int faces[5];
        int inPlay[5];
        int category;
        int held[5];
    };
    // For the sums, low dice are thrown again to raise 18 and high ones to lower 24: the first
    // keeps 4, 5, 6 and the second only the 2. A MINI of 22 holds nothing. CellEight keeps the
    // ones and twos. For CellFull with a 2 and a 5 set aside, the other 5 is not held.
    const Case cases[] = {
        {{3, 1, 3, 6, 3}, {1, 1, 1, 1, 1}, 2, {1, 0, 1, 0, 1}},
        {{1, 2, 4, 5, 6}, {1, 1, 1, 1, 1}, CellMini, {0, 0, 1, 1, 1}}, // sum 18
        {{3, 4, 4, 5, 6}, {1, 1, 1, 1, 1}, CellMini, {0, 0, 0, 0, 0}}, // sum 22
        {{2, 4, 6, 6, 6}, {1, 1, 1, 1, 1}, CellMini, {1, 0, 0, 0, 0}}, // sum 24
        {{1, 2, 4, 5, 6}, {1, 1, 1, 1, 1}, CellMaxi, {0, 0, 1, 1, 1}},
        {{2, 2, 5, 5, 1}, {1, 1, 1, 1, 1}, CellFull, {1, 1, 1, 1, 0}},
        {{2, 3, 5, 5, 1}, {0, 1, 1, 0, 1}, CellFull, {1, 0, 0, 1, 0}},  // set aside 2 and 5
        {{2, 2, 5, 5, 1}, {0, 0, 1, 1, 1}, CellFull, {1, 1, 1, 1, 0}},  // one face set aside
        {{4, 2, 2, 4, 1}, {1, 1, 1, 1, 1}, CellCarre, {0, 1, 1, 0, 0}}, // tie: lowest face
        {{4, 2, 2, 4, 4}, {1, 1, 1, 0, 1}, CellYam, {1, 0, 0, 1, 1}},   // face set aside
        {{4, 2, 2, 4, 4}, {1, 1, 1, 1, 1}, CellYam, {1, 0, 0, 1, 1}},
        {{2, 3, 4, 5, 5}, {1, 1, 1, 1, 1}, CellSuite, {1, 1, 1, 0, 1}},
        {{1, 2, 3, 4, 6}, {1, 1, 1, 1, 1}, CellSuite, {1, 1, 1, 1, 1}},
        {{1, 1, 2, 6, 6}, {1, 1, 1, 1, 1}, CellSuite, {0, 1, 1, 0, 0}}, // the sixes go
        {{6, 2, 3, 4, 4}, {0, 1, 1, 1, 1}, CellSuite, {0, 1, 1, 0, 1}}, // a 6 set aside goes too
        {{1, 2, 3, 1, 6}, {1, 1, 1, 1, 1}, CellEight, {1, 1, 0, 1, 0}},
        {{1, 2, 3, 1, 6}, {1, 1, 1, 1, 1}, -1, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        DiceState dice =
            diceShowing({c.faces[0], c.faces[1], c.faces[2], c.faces[3], c.faces[4]},
                        {c.inPlay[0], c.inPlay[1], c.inPlay[2], c.inPlay[3], c.inPlay[4]});
        // A stale mark on die 0 shows up in the cases that expect 0 there, such as category -1,
        // which must hold nothing.
        dice.held[0] = 1; // cleared first
        holdForCategory(c.category, dice);
        for (int die = 0; die < kDiceCount; ++die)
            EXPECT_EQ(dice.held[die], c.held[die])
                << diceText(dice) << "for " << cellKey(c.category) << " die " << die;
    }
}

} // namespace
