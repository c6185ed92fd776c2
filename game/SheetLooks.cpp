/*
 * Works out, from the game state and without changing it, how a cell of a sheet looks and what the
 * sheet adds up to so far. cellLook settles the case by the first test that matches, and turns to
 * fillableThisTurn when no offer is shown. In the cells -1 marks an empty one, so a scored 0
 * counts as filled.
 */
#include "game/SheetLooks.h"

namespace {

// Whether the rest of the current turn could fill this empty cell.
bool fillableThisTurn(const GameState& state, int column, int category) {
    // cellLook has already dealt with the announced cell itself, so any other empty cell is
    // closed.
    if (state.announcedColumn != -1)
        return false;
    const int* cells = state.current().sheet.cells[column];
    switch (state.settings.columnTypes[column]) {
    case Downward: {
        // The search stops at CellYam, so next stays in range even in a full column; with only the
        // first two cells filled, next is the third.
        int next = CellOnes;
        while (next < CellYam && cells[next] != -1)
            ++next;
        return category == next;
    }
    case Upward: {
        int next = CellYam;
        while (next > CellOnes && cells[next] != -1)
            --next;
        return category == next;
    }
    case Announced:
        // Only the first throw may announce: before it, or while it rolls.
        return state.throwsLeft == 3 || (state.throwsLeft == 2 && !state.diceInHand);
    default:
        return true;
    }
}

// started is only ever set here, so the caller passes it in as false.
int sumFilled(const int* cells, int first, int last, bool& started) {
    int sum = 0;
    for (int k = first; k <= last; ++k)
        if (cells[k] != -1) {
            sum += cells[k];
            started = true;
        }
    return sum;
}

} // namespace

CellLook cellLook(const GameState& state, int player, int column, int category, bool offerShown) {
    if (state.players[player].sheet.cells[column][category] != -1)
        return CellLook::Filled;
    if (player != state.currentPlayer || state.finished)
        return CellLook::Open;
    if (state.announcedColumn == column && state.announcedCategory == category)
        return CellLook::Announced;
    if (offerShown)
        return isOffered(state, column, category) ? CellLook::Offered : CellLook::Unavailable;
    if (state.coefficientPhase || fillableThisTurn(state, column, category))
        return CellLook::Open;
    return CellLook::Unavailable;
}

RunningTotals runningTotals(const Player& player, const Settings& settings) {
    RunningTotals totals;
    for (int c = 0; c < settings.columnCount; ++c) {
        const int* cells = player.sheet.cells[c];
        totals.upper[c] = sumFilled(cells, CellOnes, CellSixes, totals.upperStarted[c]);
        totals.lower[c] = sumFilled(cells, CellMini, CellYam, totals.lowerStarted[c]);
        int bonus = cells[CellBonus] == -1 ? 0 : cells[CellBonus];
        // A coefficient not drawn yet counts as one.
        int coefficient = cells[CellCoef1] == -1 ? 1 : cells[CellCoef1];
        // Upper 60, lower 100, no bonus and coefficient 3 add 480 to the grand total.
        totals.grand += (totals.upper[c] + totals.lower[c] + bonus) * coefficient;
        totals.started = totals.started || totals.upperStarted[c] || totals.lowerStarted[c];
    }
    return totals;
}
