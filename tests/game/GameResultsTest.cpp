/*
 * Checks what the presenter puts on the menu for a finished game, and when the sheet's coefficient
 * rows show. The fixture writes totals straight into a GameState, hands it to the presenter and
 * reads texts, visibility and choices back from the menu's elements. One presenter serves a whole
 * test, so a later call must also put right what an earlier one left on the screen.
 */
#include "FlowFixture.h"
#include "game/GamePresenter.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

class GameResultsTest : public FlowFixture {
  protected:
    // A finished column: upper total, bonus, lower total and coefficient.
    static void column(Player& player, int c, int upper, int bonus, int lower, int coefficient) {
        int* cells = player.sheet.cells[c];
        cells[CellTotal1] = upper;
        cells[CellBonus] = bonus;
        cells[CellTotal2] = lower;
        cells[CellCoef1] = cells[CellCoef2] = coefficient;
    }
    void seat(int n, const char16_t* name, int total) {
        Player& player = state.players[n];
        // The copy below adds no terminator, so the old name is cleared first: "Ann" written over
        // "Solo" would otherwise read "Anno".
        std::fill(std::begin(player.name), std::end(player.name), u'\0');
        std::u16string(name).copy(player.name, 63);
        // The total is stored as given, not summed from the columns, so the caller has to keep the
        // two consistent.
        player.grandTotal = total;
    }
    std::string row(int n) {
        std::string number = std::to_string(n);
        std::string shown = text("TXT_RESRANK" + number) + " " + text("TXT_RESPLAYER" + number);
        // The columns are counted from the settings at the time of the call, and their element
        // names start at 1.
        for (int c = 1; c <= state.settings.columnCount; ++c)
            shown += " | " + text("TXT_RESCELL" + number + "_" + std::to_string(c));
        return shown + " = " + text("TXT_SCOREPLAYER" + number);
    }

    GameState state;
    GamePresenter presenter{menu};
};

// Best first, tied players sharing a rank in seat order, each column broken
// down; the rows and columns of the game only, even after a smaller one.
TEST_F(GameResultsTest, RanksThePlayersAndBreaksDownTheirColumns) {
    state.settings.playerCount = 1;
    state.settings.columnCount = 1;
    seat(0, u"Solo", 10);
    presenter.gameEnded(state);
    ASSERT_FALSE(visible("TXT_RESPLAYER2"));

    state.settings.playerCount = 3;
    state.settings.columnCount = 2;
    state.settings.columnTypes[0] = Free;
    state.settings.columnTypes[1] = Downward;
    state.settings.useCoefficients = 1;
    seat(0, u"Ann", 300);
    column(state.players[0], 0, 50, 0, 100, 1);
    column(state.players[0], 1, 40, 0, 110, 1);
    seat(1, u"Bob", 500);
    // Bob's first column gives (63 + 35 + 102) times 2 = 400 and his second 100, so 500. Cy
    // reaches the same 500 with 200 + 300, which makes the tie.
    column(state.players[1], 0, 63, 35, 102, 2);
    column(state.players[1], 1, 30, 0, 70, 1);
    seat(2, u"Cy", 500);
    column(state.players[2], 0, 70, 35, 95, 1);
    column(state.players[2], 1, 60, 0, 240, 1);
    presenter.gameEnded(state);

    EXPECT_TRUE(visible("MENU_ENDGAME"));
    // The literals break after \xd7, the multiplication sign, because a hex escape takes in every
    // hex digit that follows it, and the coefficient is one.
    EXPECT_EQ(row(1), "1. Bob | 63+35+102 \xd7"
                      "2 | 30+0+70 \xd7"
                      "1 = 500");
    EXPECT_EQ(row(2), "1. Cy | 70+35+95 \xd7"
                      "1 | 60+0+240 \xd7"
                      "1 = 500");
    // Two players share rank 1, so the next rank is 3, not 2.
    EXPECT_EQ(row(3), "3. Ann | 50+0+100 \xd7"
                      "1 | 40+0+110 \xd7"
                      "1 = 300");
    for (int n = 1; n <= 6; ++n) {
        std::string number = std::to_string(n);
        SCOPED_TRACE(n);
        EXPECT_EQ(visible("TXT_RESPLAYER" + number), n <= 3);
        EXPECT_EQ(visible("TXT_RESRANK" + number), n <= 3);
        EXPECT_EQ(visible("GRAPH_WINNER" + number), n <= 2) << "the winners share the marker";
        for (int c = 1; c <= 5; ++c)
            EXPECT_EQ(visible("TXT_RESCELL" + number + "_" + std::to_string(c)), n <= 3 && c <= 2)
                << c;
    }
    EXPECT_EQ(choice("OPT_RESCOL1"), Free);
    EXPECT_EQ(choice("OPT_RESCOL2"), Downward);
    EXPECT_TRUE(visible("OPT_RESCOL2"));
    EXPECT_FALSE(visible("OPT_RESCOL3"));
    EXPECT_EQ(choice("OPT_RESLEGEND"), 1) << "the key names the coefficient";

    // The sheet still holds Bob's coefficient of 2; the setting alone takes it off the row, and
    // the stored total stays 500.
    state.settings.useCoefficients = 0;
    presenter.gameEnded(state);
    EXPECT_EQ(row(1), "1. Bob | 63+35+102 | 30+0+70 = 500");
    EXPECT_EQ(choice("OPT_RESLEGEND"), 0);
}

// The sheet's coefficient rows show only in a game played with them.
TEST_F(GameResultsTest, CoefficientRowsShowOnlyWithCoefficients) {
    // The last 0 checks that rows shown for the game before are hidden again.
    for (int coefficients : {0, 1, 0}) {
        SCOPED_TRACE(coefficients);
        state.settings.useCoefficients = coefficients;
        presenter.gameStarted(state);
        for (const char* name :
             {"TXT_ROW_COEF1", "TXT_ROW_COEF2", "TXT_COL1_COEF1", "TXT_COL5_COEF2"})
            EXPECT_EQ(visible(name), coefficients == 1) << name;
        EXPECT_TRUE(visible("TXT_COL1_TOT1"));
    }
}

} // namespace
