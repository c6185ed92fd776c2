/*
 * Shows the state of the game on the menu elements and passes presses of the game's buttons to the
 * TurnModel. Most methods answer one event of a turn and set the sheet, the turn panel and the
 * throw-again button to suit it. Elements are looked up by name, and several lookups allow for one
 * that is absent. Little is kept between events: the cell last filled by a machine player, the
 * player being viewed, the cell buttons and the seat names. Since later calls override visibility
 * set by earlier ones, the order inside a method matters.
 */
#include "game/GamePresenter.h"

#include "game/ElementNames.h"
#include "game/MenuElements.h"
#include "gui/GuiMesh.h"
#include "gui/MenuSystem.h"

#include <cctype>

using namespace element_names;

namespace {

// Cell buttons of an announced column are tinted red, the others blue.
constexpr float kAnnouncedTint[3] = {1.0f, 0.6f, 0.6f};
constexpr float kPlainTint[3] = {0.6f, 0.6f, 1.0f};
// The grand total moves right by this much per column beyond the first.
constexpr float kTotalStep = 20;
constexpr float kTotalOffset = -17;

bool isHuman(const GameState& state) {
    return state.controlledBy(Human);
}

// A column whose cells another throw could still improve.
bool anyUnsettledColumn(const GameState& state) {
    for (int c = 0; c < state.settings.columnCount; ++c) {
        int type = state.settings.columnTypes[c];
        // Dry and announced columns do not count. With only those open the result is false, which
        // keeps the throw-again button off after the first throw until a cell is announced.
        if (type != Dry && type != Announced && !state.current().sheet.isComplete(c))
            return true;
    }
    return false;
}

} // namespace

GuiElement* GamePresenter::element(std::string_view name) const {
    return menu_.findByName(name);
}

GuiElement* GamePresenter::numbered(const char* prefix, int n) const {
    return menu_.findByName(numberedName(prefix, n));
}

void GamePresenter::readSeats(const Settings& settings, TurnModel::Seat (&seats)[kMaxPlayers]) {
    for (int n = 1; n <= kMaxPlayers; ++n) {
        TurnModel::Seat& seat = seats[n - 1];
        // A seat whose photo element is absent or not a mesh keeps the photo the caller put in.
        if (auto* photo = dynamic_cast<GuiMesh*>(numbered(kSeatPhoto, n)))
            seat.photo = photo->texture;
        int control = currentChoice(numbered(kSeatControl, n));
        // A choice that names no known control falls back on the settings; if that value is
        // neither Computer nor Expert, the seat becomes Human.
        if (control != Human && control != Computer && control != Expert)
            control = settings.control[n - 1];
        seat.control = control == Computer || control == Expert ? PlayerControl(control) : Human;
        GuiElement* name = numbered(kSeatName, n);
        // The seat holds only a pointer to the text, so the string itself is kept in seatNames_.
        // The pointer is good until the next call assigns the names again.
        seatNames_[n - 1] = name ? name->text : std::u16string();
        seat.name = seatNames_[n - 1].c_str();
    }
}

bool GamePresenter::cellOfButton(std::string_view name, int& column, int& category) {
    std::string_view prefix = kCellButton;
    if (name.substr(0, prefix.size()) != prefix)
        return false;
    std::string_view rest = name.substr(prefix.size());
    int number = 0;
    size_t digits = 0;
    // Reading stops once the number reaches 100, which rules out an overflow. The result is not
    // compared with the columns in play, so callers get a column that is well formed but may not
    // exist.
    while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits])) &&
           number < 100)
        number = number * 10 + (rest[digits++] - '0');
    std::string_view key = name.substr(name.rfind('_') + 1);
    for (int k = 0; k < kCategoryCount; ++k) {
        // The outputs are written only on a full match; a name without digits or with an unknown
        // key leaves them as they were.
        if (digits > 0 && key == cellKey(k)) {
            column = number - 1;
            category = k;
            return true;
        }
    }
    return false;
}

// True is returned only for an accepted throw-again, so the caller knows that the dice are to be
// thrown. Undo and cell presses return false even when they succeed.
bool GamePresenter::activate(TurnModel& model, std::string_view name) {
    if (name == kThrowAgain)
        return model.throwAgain();
    if (name == kUndoButton) {
        model.undo();
        return false;
    }
    int column = -1, category = -1;
    // Announcing is tried first, and the cell is filled only if the model refuses. One press
    // therefore never announces and fills at once.
    if (cellOfButton(name, column, category) && !model.announce(column, category))
        model.fillCell(column, category);
    return false;
}

void GamePresenter::enableNextThrow(bool on) {
    setShownAndActive(element(kThrowAgain), on);
    setVisible(element(kThrowAgainShown), on);
    // The hover picture is only ever hidden here, so that it does not outlast a button that has
    // gone.
    if (!on)
        setVisible(element(kThrowAgainHover), false);
}

void GamePresenter::showSheet(bool on) {
    setShownAndActive(element(kSheet), on);
}

void GamePresenter::layOutColumns(const Settings& s) {
    // The loop covers all possible columns, not just those in play, so frames left from a game
    // with more columns are hidden.
    for (int n = 1; n <= kMaxColumns; ++n) {
        setShownAndActive(numbered(kColumnFrame, n), n <= s.columnCount);
        selectChoice(numbered(kColumnType, n), s.columnTypes[n - 1]);
        if (GuiElement* grid = numbered(kColumnGrid, n)) {
            const float* tint = s.columnTypes[n - 1] == Announced ? kAnnouncedTint : kPlainTint;
            for (int i = 0; i < 3; ++i)
                grid->channels[COLOR_R + i] = tint[i];
        }
    }
    if (GuiElement* total = element(kGrandTotal)) {
        GuiElement* firstColumn = numbered(kColumnFrame, 1);
        float base = firstColumn ? firstColumn->colour[0] : 1.0f;
        // With three columns the total lies at base - 17 + 20 * 2, that is base + 23.
        total->channels[TRANSLATION_X] =
            base + kTotalOffset + kTotalStep * float(s.columnCount - 1);
    }
}

void GamePresenter::refreshTurnPanel(const GameState& state) {
    bool notice = state.phase == TurnPhase::Notice;
    setVisible(element(kTurnPanel), !notice);
    if (!notice)
        selectChoice(element(kThrowsLeft), state.throwsLeft);
    // The button changes only in the cases tested below. With 1 throw left it stays as it was, and
    // so it does for a machine player with 2 left and an unsettled column.
    bool anyUnsettled = anyUnsettledColumn(state);
    // Another throw can only improve a cell of an unsettled column.
    if (state.throwsLeft == 2 && isHuman(state) && anyUnsettled)
        enableNextThrow(true);
    else if ((state.throwsLeft == 2 && !anyUnsettled) || state.throwsLeft == 0)
        enableNextThrow(false);
}

void GamePresenter::gameStarted(const GameState& state) {
    viewedPlayer_ = -1;
    bindSheet();
    layOutBoard(state);
    layOutColumns(state.settings);
    showSheet(false);
    setVisible(element(kTurnPanel), false);
    enableNextThrow(false);
    showCoefficientRows(state.settings.useCoefficients != 0);
    selectChoice(element(kNotice), 0);
    setVisible(element(kNotice), false);
}

void GamePresenter::turnStarted(const GameState& state) {
    // The lit cell must be cleared before sheetChanged at the end of this method, which would
    // otherwise show the button of the previous turn's cell again.
    litColumn_ = litCategory_ = -1;
    viewedPlayer_ = -1;
    showHandOver(state);
    const Player& player = state.current();
    if (GuiElement* photo = element(kTurnPhoto))
        photo->setStateTexture(player.photo, STATE_NORMAL);
    showText(menu_, element(kTurnName), player.name);
    selectChoice(element(kThrowsLeft), state.throwsLeft);
    if (player.control == Human)
        setVisible(element(kSheet), false);
    hideHint();
    setActive(element(kSheet), player.control == Human);
    sheetChanged(state);
}

void GamePresenter::firstTurnReady(const GameState&) {
    setVisible(element(kTurnPanel), true);
    disableCells();
    setVisible(element(kComputerMarker), false);
}

void GamePresenter::facesRead(const GameState& state) {
    hideHint();
    if (state.machinePlaying())
        setVisible(element(kSheet), true);
}

void GamePresenter::sheetChanged(const GameState& state) {
    refreshBoard(state);
    refreshSheet(state);
    disableCells();
    // disableCells has just run, so the cell a machine player filled is shown again after it;
    // before it, the mark would be lost.
    if (litColumn_ != -1)
        setVisible(cellButtons_[litColumn_][litCategory_], true);
}

void GamePresenter::cellsOffered(const GameState& state) {
    refreshSheet(state, true);
    disableCells();
    showCandidates(state);
}

void GamePresenter::choiceOpened(const GameState&) {
    showSheet(true);
}

void GamePresenter::announcementMade(const GameState& state) {
    if (state.machinePlaying())
        return; // a computer throws again by itself
    // refreshTurnPanel may have turned the button off when only dry and announced columns were
    // open. An announced cell can gain from another throw, so the button comes back.
    enableNextThrow(true);
    setVisible(element(kThrowAgainHover), false);
}

void GamePresenter::cellFilled(const GameState& state, int column, int category) {
    hideHint();
    if (isHuman(state)) {
        enableNextThrow(false);
    } else {
        // Nothing is drawn yet: the cell is remembered and lit by the next sheetChanged, until
        // turnStarted clears it.
        litColumn_ = column;
        litCategory_ = category;
    }
}

void GamePresenter::throwAgainStarted(const GameState& state) {
    hideHint();
    // The viewed player is reset before the sheet is refreshed, so the refresh does not work from
    // a player looked at earlier.
    viewedPlayer_ = -1;
    showSheet(false);
    refreshSheet(state);
}

void GamePresenter::noticeClosed(const GameState& state) {
    setVisible(element(kTurnPanel), true);
    if (state.coefficientPhase)
        showSheet(true);
}

void GamePresenter::turnPassed(const GameState&) {
    showSheet(false);
}

void GamePresenter::coefficientsDone(const GameState& state) {
    if (state.controlledBy(Computer))
        showSheet(true);
}

// An undo brings back a human choosing a cell: the turn panel, the sheet
// with its offer and the throw-again button as they were then.
void GamePresenter::stateRestored(const GameState& state) {
    // turnStarted comes first because it hides a human's sheet and disables the cells; the calls
    // after it bring back the offer and the sheet.
    turnStarted(state);
    setVisible(element(kNotice), false);
    setVisible(element(kResults), false);
    refreshTurnPanel(state);
    cellsOffered(state);
    showSheet(true);
    // refreshTurnPanel leaves the button alone at 1 throw left, so it is set outright here. With 2
    // left and only dry or announced columns open it is on only after an announcement; with 1 left
    // it is on, with 0 off.
    bool settled = state.throwsLeft == 2 && !anyUnsettledColumn(state);
    enableNextThrow(state.throwsLeft > 0 && (!settled || state.announcedColumn != -1));
}
