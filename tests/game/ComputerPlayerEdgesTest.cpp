// The computer player's thresholds at their exact edges, where a comparison
// flipped by one would otherwise go unseen.
#include "ComputerPlayerFixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

class ComputerPlayerEdgesTest : public ComputerPlayerFixture {
  protected:
    void complete(int column) {
        for (int j = 0; j < kCategoryCount; ++j)
            game.current().sheet.cells[column][j] = 1;
        updateTotals(game);
    }
    // Every cell but those given filled; a MAXI of 30 leaves any MINI its score.
    void fillAllBut(int column, std::initializer_list<int> left) {
        for (int j = 0; j < kCategoryCount; ++j) {
            bool empty = false;
            for (int category : left)
                empty |= category == j;
            if (!empty)
                game.current().sheet.cells[column][j] = j == CellMaxi ? 30 : 1;
        }
        updateTotals(game);
    }
    void show(std::initializer_list<int> faces, std::initializer_list<int> inPlay = {}) {
        dice = diceShowing(faces, inPlay);
        buildCandidates(game, dice.face);
    }
};

// MINI is played for from 20 to 24, MAXI from 20; MINI is taken at 22 only,
// MAXI above 24.
TEST_F(ComputerPlayerEdgesTest, SumsAtTheirEdges) {
    struct Case {
        std::initializer_list<int> faces;
        int sum;
        bool miniTarget, maxiTarget, miniTaken, maxiTaken;
    };
    const Case cases[] = {
        {{6, 6, 4, 2, 1}, 19, false, false, false, false},
        {{6, 6, 4, 3, 1}, 20, true, true, false, false},
        {{6, 6, 4, 3, 2}, 21, true, true, false, false},
        {{6, 6, 4, 3, 3}, 22, true, true, true, false},
        {{6, 6, 4, 4, 3}, 23, true, true, false, false},
        {{6, 6, 6, 5, 1}, 24, true, true, false, false},
        {{6, 6, 6, 5, 2}, 25, false, true, false, true},
    };
    for (const Case& c : cases) {
        for (int category : {int(CellMini), int(CellMaxi)}) {
            const bool mini = category == CellMini;
            columns({Free});
            fillAllBut(0, {category});
            show(c.faces);
            SCOPED_TRACE(diceText(dice) + (mini ? "for MINI" : "for MAXI"));
            int sum = 0;
            for (int face : dice.face)
                sum += face;
            ASSERT_EQ(sum, c.sum);
            EXPECT_EQ(chooseTarget(game, dice).category == category,
                      mini ? c.miniTarget : c.maxiTarget);
            EXPECT_EQ(acceptedCandidate(game) == 0, mini ? c.miniTaken : c.maxiTaken);
        }
    }
}

// A full is played for with at most two dice out of play; dice of a kind
// with every die out of play alike and three of that face, or none out and
// three alike of any face.
TEST_F(ComputerPlayerEdgesTest, DiceOutOfPlayAtTheirEdges) {
    struct Case {
        std::initializer_list<int> faces;
        std::initializer_list<int> inPlay;
        int category;
        bool target;
    };
    const Case cases[] = {
        {{1, 1, 1, 6, 6}, {1, 1, 1, 1, 1}, CellFull, true},
        {{1, 1, 1, 6, 6}, {0, 1, 1, 1, 1}, CellFull, true},
        {{1, 1, 1, 6, 6}, {0, 0, 1, 1, 1}, CellFull, true},  // exactly two out
        {{1, 1, 1, 6, 6}, {0, 1, 1, 1, 0}, CellFull, true},  // two out, of both faces
        {{1, 1, 1, 6, 6}, {0, 0, 0, 1, 1}, CellFull, false}, // three out
        {{1, 1, 1, 1, 6}, {1, 1, 1, 1, 1}, CellFull, false}, // one pair group only
        {{1, 1, 2, 2, 6}, {1, 1, 1, 1, 1}, CellFull, true},  // two pairs
        {{1, 1, 1, 5, 5}, {1, 1, 1, 1, 1}, CellCarre, true},
        {{5, 5, 1, 1, 1}, {0, 0, 1, 1, 1}, CellCarre, false}, // two fives out, three ones in
        {{5, 5, 5, 1, 1}, {0, 0, 1, 1, 1}, CellCarre, true},  // three of the face out
        {{5, 5, 5, 1, 1}, {0, 1, 1, 1, 1}, CellYam, true},
        {{5, 5, 1, 1, 2}, {1, 1, 1, 1, 1}, CellYam, false},
    };
    for (const Case& c : cases) {
        columns({Free});
        fillAllBut(0, {c.category});
        show(c.faces, c.inPlay);
        SCOPED_TRACE(diceText(dice) + "for " + cellKey(c.category));
        EXPECT_EQ(chooseTarget(game, dice).category == c.category, c.target);
    }
}

// Complete columns count for nothing: with every open column announced (or
// forced), the situation is as if the complete ones were not there.
TEST_F(ComputerPlayerEdgesTest, CompleteColumnsBesideAnnouncedOnes) {
    struct Case {
        std::initializer_list<int> types;
        std::initializer_list<int> completed;
        int throwsLeft;
        ColumnSituation expected;
    };
    const Case cases[] = {
        {{Announced, Free}, {0}, 2, ColumnSituation::Mixed},
        {{Announced, Free}, {1}, 2, ColumnSituation::AllAnnounced},
        {{Announced, Free}, {1}, 1, ColumnSituation::Mixed},
        {{Announced, Announced, Dry}, {0, 2}, 2, ColumnSituation::AllAnnounced},
        {{Downward, Announced}, {1}, 2, ColumnSituation::AllForced},
        {{Upward, Announced}, {1}, 1, ColumnSituation::AllForced},
        {{Upward, Announced}, {0}, 2, ColumnSituation::AllAnnounced},
        {{Upward, Downward, Announced}, {}, 2, ColumnSituation::Mixed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        columns(c.types);
        for (int column : c.completed)
            complete(column);
        game.throwsLeft = c.throwsLeft;
        EXPECT_EQ(columnSituation(game), c.expected);
    }
}

// Two announced columns, the first complete, the free one complete: only
// the open announced column's two candidates count. With neither sum test
// passed, the first is passed over (another announced candidate follows)
// and the last one is played for whatever the dice.
TEST_F(ComputerPlayerEdgesTest, TheLastOpenAnnouncedCandidateIsPlayedFor) {
    for (bool freeOpen : {false, true}) {
        SCOPED_TRACE(freeOpen ? "a free column open" : "only announced cells open");
        columns({Announced, Announced, Free});
        complete(0);
        fillAllBut(1, {CellMini, CellMaxi});
        if (freeOpen)
            fillAllBut(2, {CellYam});
        else
            complete(2);
        show({6, 6, 4, 1, 1}); // 18: below both sums
        int announced = 0;
        for (int i = 0; i < game.candidates.count; ++i)
            announced += game.settings.columnTypes[game.candidates.items[i].column] == Announced;
        ASSERT_EQ(announced, 2);
        const Target target = chooseTarget(game, dice);
        if (freeOpen) {
            EXPECT_EQ(target.column, -1) << "mixed: neither sum test is passed";
        } else {
            EXPECT_EQ(target.column, 1);
            EXPECT_EQ(target.category, game.candidates.items[game.candidates.count - 1].category);
        }
    }
}

} // namespace
