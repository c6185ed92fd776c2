#include "game/ElementNames.h"
#include "game/GamePresenter.h"
#include "game/MenuElements.h"

#include <string>

using namespace element_names;

namespace {

enum HintKind { KeepDice = 0, FillCell = 1 };

// The hinted cell's gold button turns green, like its text.
constexpr float kHintedButtonTint[4] = {0.15f, 1.0f, 0.25f, 1.0f};
constexpr float kPlainButtonTint[4] = {1, 1, 1, 1};

std::u16string widen(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// A cell as the sheet names it, with its column's number when there are
// several.
std::string cellName(const GameState& state, int column, int category) {
    std::string name = cellKey(category);
    if (state.settings.columnCount > 1)
        name += " (" + std::to_string(column + 1) + ")";
    return name;
}

// The faces to keep, highest first ("-" for none), and the cell announced
// with them; or the cell to fill.
std::u16string moveText(const GameState& state, const ExpertMove& hint) {
    std::string text;
    if (hint.fill) {
        text = cellName(state, hint.column, hint.category);
    } else {
        for (int face = 6; face >= 1; --face)
            for (int die = 0; die < kDiceCount; ++die)
                if (hint.keep[die] && state.dice.face[die] == face)
                    text += std::string(text.empty() ? "" : " ") + std::to_string(face);
        if (text.empty())
            text = "-";
        if (hint.column != -1 && state.announcedColumn == -1)
            text += ", " + cellName(state, hint.column, hint.category);
    }
    long expected = static_cast<long>(hint.expectedTotal + 0.5);
    return widen(text) + u" \u2192 " + widen(std::to_string(expected));
}

} // namespace

bool GamePresenter::asksForHint(std::string_view name) {
    return name == kHintButton;
}

void GamePresenter::showHintButton(bool on) {
    setShownAndActive(element(kHintBox), on);
}

void GamePresenter::showHint(const GameState& state, const ExpertMove& hint) {
    dropHint(state);
    hintMarks_ = hintMarksOf(state, hint);
    hintedState_ = state;
    if (hintMarks_.column != -1 && showingOwnSheet())
        tintCell(state, state.currentPlayer, hintMarks_.column, hintMarks_.category, true);
    tintHintedButton(kHintedButtonTint);
    GuiElement* kind = element(kHintKind);
    selectChoice(kind, hint.fill ? FillCell : KeepDice);
    setVisible(kind, true);
    GuiElement* move = element(kHintMove);
    showText(menu_, move, moveText(state, hint));
    setVisible(move, true);
}

void GamePresenter::hideHint() {
    setVisible(element(kHintKind), false);
    setVisible(element(kHintMove), false);
    tintHintedButton(kPlainButtonTint);
    hintMarks_ = {};
}

// hideHint leaves the cell's text to the sheet's next refresh; this shows
// its own look again at once.
void GamePresenter::dropHint(const GameState& state) {
    const HintMarks old = hintMarks_;
    hideHint();
    if (old.column != -1 && showingOwnSheet() && state.currentPlayer >= 0) {
        bool offerShown =
            state.controlledBy(Human) && state.phase == TurnPhase::Choose && !state.cellChosen;
        tintCell(state, state.currentPlayer, old.column, old.category, offerShown);
    }
}

void GamePresenter::dropStaleHint(const GameState& state) {
    if (hintMarks_.shown && state != hintedState_)
        dropHint(state);
}
