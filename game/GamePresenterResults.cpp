// The presenter's results: each player's columns broken down into their
// section totals, bonus and coefficient, the players ranked best first.
#include "game/ElementNames.h"
#include "game/GamePresenter.h"
#include "game/MenuElements.h"
#include "gui/MenuSystem.h"

#include <algorithm>
#include <numeric>

using namespace element_names;

namespace {

// "upper+bonus+lower", followed by " ×coefficient" in a game played with
// coefficients.
std::u16string breakdown(const int* cells, bool coefficients) {
    // Sections of 40 and 55 without a bonus read "40+0+55", and with a coefficient of 3 "40+0+55
    // ×3".
    std::u16string text = toText(cells[CellTotal1]) + u"+" + toText(cells[CellBonus]) + u"+" +
                          toText(cells[CellTotal2]);
    if (coefficients)
        text += u" \u00D7" + toText(cells[CellCoef1]);
    return text;
}

} // namespace

// The row counts from 0, as resultCellName takes it, while the numbered elements count from 1. The
// rank comes from the caller, because tied rows share one and it cannot be told from the row.
void GamePresenter::showResultRow(const GameState& state, int row, int seat, int rank) {
    const Player& player = state.players[seat];
    showText(menu_, numbered(kResultRank, row + 1), toText(rank) + u".");
    showText(menu_, numbered(kResultName, row + 1), player.name);
    showText(menu_, numbered(kResultScore, row + 1), toText(player.grandTotal));
    setVisible(numbered(kResultWinner, row + 1), rank == 1);
    for (int c = 0; c < state.settings.columnCount; ++c)
        showText(menu_, element(resultCellName(row, c)),
                 breakdown(player.sheet.cells[c], state.settings.useCoefficients != 0));
}

void GamePresenter::gameEnded(const GameState& state) {
    refreshBoard(state);
    setVisible(element(kHandOver), false);
    setVisible(element(kResults), true);
    setVisible(element(kSheet), false);
    setVisible(element(kTurnPanel), false);
    const Settings& settings = state.settings;
    // Columns beyond the game's own are hidden here, since an earlier game may have shown more of
    // them.
    for (int c = 1; c <= kMaxColumns; ++c) {
        GuiElement* type = numbered(kResultColumnType, c);
        setVisible(type, c <= settings.columnCount);
        selectChoice(type, settings.columnTypes[c - 1]);
    }
    selectChoice(element(kResultLegend), settings.useCoefficients ? 1 : 0);

    const int players = settings.playerCount;
    int seats[kMaxPlayers];
    // The seat numbers are sorted instead of the players, so the state stays untouched. Only the
    // first playerCount entries take part in the sort and are read later.
    std::iota(seats, seats + kMaxPlayers, 0);
    // A stable sort keeps tied players in seat order. The comparison must stay a strict "greater":
    // with >= two equal totals would each come before the other, which the sort does not allow.
    std::stable_sort(seats, seats + players, [&state](int a, int b) {
        return state.players[a].grandTotal > state.players[b].grandTotal;
    });
    for (int row = 0; row < kMaxPlayers; ++row) {
        // A row hidden by an earlier, smaller game must show again.
        bool seated = row < players;
        for (const char* prefix : {kResultRank, kResultName, kResultScore})
            setVisible(numbered(prefix, row + 1), seated);
        for (int c = 0; c < kMaxColumns; ++c)
            setVisible(element(resultCellName(row, c)), seated && c < settings.columnCount);
        // Cleared for every row first; showResultRow lights it again for rank 1, which can be
        // several rows when the best total is tied.
        setVisible(numbered(kResultWinner, row + 1), false);
        if (!seated)
            continue;
        const int total = state.players[seats[row]].grandTotal;
        // Tied players share their rank.
        const int rank = 1 + int(std::count_if(seats, seats + players, [&](int other) {
                             // Counts only the totals that are strictly higher. With 300, 300 and
                             // 250 the counts are 0, 0 and 2, so the ranks are 1, 1 and 3.
                             return state.players[other].grandTotal > total;
                         }));
        showResultRow(state, row, seats[row], rank);
    }
}
