// The presenter's scoreboard: every seat's running total beside the sheet,
// the current player marked, a press on a seat showing its sheet; and the
// line that tells whose turn begins.
#include "game/ElementNames.h"
#include "game/GamePresenter.h"
#include "game/MenuElements.h"
#include "gui/GuiElement.h"
#include "gui/GuiOption.h"
#include "gui/MenuSystem.h"

using namespace element_names;

namespace {

constexpr std::u16string_view kNamePlace = u"{name}";

// The seat 1..kMaxPlayers after the prefix, as in BUT_BOARD3; 0 for none.
int seatAfter(std::string_view name, std::string_view prefix) {
    // The name must be just one character longer than the prefix, so an empty name or one with two
    // digits is refused before its last character is read.
    if (name.size() != prefix.size() + 1 || name.substr(0, prefix.size()) != prefix)
        return 0;
    // The digit's character code becomes its number: '3' - '0' is 3. A '0' gives 0, which the
    // range test turns down like any other character outside 1..kMaxPlayers.
    int n = name.back() - '0';
    return n >= 1 && n <= kMaxPlayers ? n : 0;
}

} // namespace

void GamePresenter::layOutBoard(const GameState& state) {
    // Goes over every possible seat, not just the taken ones, so that seats left showing by an
    // earlier game with more players are hidden again.
    for (int n = 1; n <= kMaxPlayers; ++n) {
        bool seated = n <= state.settings.playerCount;
        setShownAndActive(numbered(kBoardSeat, n), seated);
        setVisible(numbered(kBoardName, n), seated);
        setVisible(numbered(kBoardScore, n), seated);
        if (seated)
            showText(menu_, numbered(kBoardName, n), state.players[n - 1].name);
    }
}

void GamePresenter::refreshBoard(const GameState& state) {
    for (int n = 1; n <= state.settings.playerCount; ++n) {
        RunningTotals totals = runningTotals(state.players[n - 1], state.settings);
        showText(menu_, numbered(kBoardScore, n), toText(totals.grand));
    }
    // Elements count from 1 and currentPlayer from 0, so currentPlayer 2 lights the mark of seat
    // 3. The other marks are switched off in the same pass, and a finished game shows none.
    for (int n = 1; n <= kMaxPlayers; ++n)
        setVisible(numbered(kBoardTurn, n), !state.finished && n - 1 == state.currentPlayer);
    markShownSeat(state);
}

// The seat whose sheet is shown has its name lit.
void GamePresenter::markShownSeat(const GameState& state) {
    int shown = shownPlayer(state);
    for (int n = 1; n <= kMaxPlayers; ++n)
        if (GuiElement* name = numbered(kBoardName, n)) {
            // Less green and blue turns the shown name yellow. The others are set back to 1.0
            // here, which is what takes the light off the seat shown before.
            name->channels[COLOR_G] = n - 1 == shown ? 0.85f : 1.0f;
            name->channels[COLOR_B] = n - 1 == shown ? 0.3f : 1.0f;
        }
}

void GamePresenter::showHandOver(const GameState& state) {
    GuiElement* line = element(kHandOver);
    auto* format = dynamic_cast<GuiOption*>(element(kHandOverFormat));
    if (!line || !format || format->choices.empty())
        return;
    std::u16string text = format->choices[0].text;
    // A format without the place is shown as it stands. Calling replace with npos would throw.
    size_t place = text.find(kNamePlace);
    if (place != std::u16string::npos)
        text.replace(place, kNamePlace.size(), state.current().name);
    showText(menu_, line, text);
    setVisible(line, true);
}

void GamePresenter::diceReleased(const GameState&) {
    setVisible(element(kHandOver), false);
}

bool GamePresenter::viewSheetOf(const GameState& state, std::string_view name) {
    int seat = seatAfter(name, kBoardSeat);
    if (seat == 0)
        return false;
    // The name is a seat's, so the press counts as handled even though nothing changes: the seat
    // is empty, no turn has begun or the game is over.
    if (seat > state.settings.playerCount || state.currentPlayer < 0 || state.finished)
        return true;
    GuiElement* sheet = element(kSheet);
    // The sheet's visibility is noted only when leaving the player's own sheet. Going from seat 2
    // to seat 3 would otherwise store the visible sheet of seat 2, and a sheet that the turn had
    // hidden would stay open on return.
    bool wasOwn = shownPlayer(state) == state.currentPlayer;
    if (wasOwn)
        ownSheetShown_ = sheet && sheet->hasFlag(GuiFlags::VISIBLE);
    // The current player is stored as -1, not by number, since showingOwnSheet tests for just that
    // value.
    viewedPlayer_ = seat - 1 == state.currentPlayer ? -1 : seat - 1;
    bool own = viewedPlayer_ == -1;
    // The turn's offer comes back with its own sheet.
    bool offer =
        own && state.phase == TurnPhase::Choose && !state.cellChosen && state.candidates.count > 0;
    // The order matters. refreshSheet writes the values stored in the sheet and disableCells
    // switches off every button; only then can showCandidates put the offered scores over the
    // empty cells and switch their buttons on.
    refreshSheet(state, offer);
    disableCells();
    if (offer)
        showCandidates(state);
    setVisible(sheet, own ? ownSheetShown_ : true);
    markShownSeat(state);
    return true;
}
