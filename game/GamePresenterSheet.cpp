// The presenter's sheet: the shown player's cell texts, their looks and
// running totals, the buttons of the cells on offer and the grand total.
#include "game/ElementNames.h"
#include "game/GamePresenter.h"
#include "game/MenuElements.h"
#include "gui/MenuSystem.h"

using namespace element_names;

namespace {

// Offered cells glow warm and bright, filled ones stay plain, the announced
// one is red, cells the turn cannot fill fade into the sheet, and the cell a
// hint names stands out in green.
constexpr float kLookColours[][4] = {
    {0.86f, 0.9f, 1.0f, 1.0f},    // Open
    {1.0f, 0.8f, 0.25f, 1.0f},    // Offered
    {1.0f, 0.45f, 0.45f, 1.0f},   // Announced
    {1.0f, 1.0f, 1.0f, 1.0f},     // Filled
    {0.45f, 0.47f, 0.55f, 0.55f}, // Unavailable
    {0.3f, 1.0f, 0.5f, 1.0f},     // Hinted
};

void tint(GuiElement* element, const float (&colour)[4]) {
    if (!element)
        return;
    for (int i = 0; i < 4; ++i)
        element->channels[COLOR_R + i] = colour[i];
}

} // namespace

const float (&GamePresenter::lookColour(CellLook look))[4] {
    return kLookColours[static_cast<int>(look)];
}

void GamePresenter::bindSheet() {
    for (int c = 0; c < kMaxColumns; ++c)
        for (int k = 0; k < kCellCount; ++k) {
            cellTexts_[c][k] = menu_.findByName(cellName(kCellText, c, k));
            if (k < kCategoryCount)
                cellButtons_[c][k] = menu_.findByName(cellName(kCellButton, c, k));
        }
    grandTotal_ = element(kGrandTotal);
    undoBox_ = element(kUndoBox);
    cursorShown_ = {};
}

void GamePresenter::showValue(GuiElement* element, int value) {
    if (element)
        showText(menu_, element, value == -1 ? u" " : toText(value));
}

int GamePresenter::shownPlayer(const GameState& state) const {
    bool seated = viewedPlayer_ >= 0 && viewedPlayer_ < state.settings.playerCount;
    return seated ? viewedPlayer_ : state.currentPlayer;
}

void GamePresenter::refreshSheet(const GameState& state, bool offerShown) {
    int shown = shownPlayer(state);
    if (shown < 0)
        return;
    const Player& player = state.players[shown];
    RunningTotals totals = runningTotals(player, state.settings);
    for (int c = 0; c < state.settings.columnCount; ++c) {
        const int* cells = player.sheet.cells[c];
        for (int k = 0; k < kCellCount; ++k) {
            bool coefficient = k == CellCoef1 || k == CellCoef2;
            if (!coefficient || state.settings.useCoefficients)
                showValue(cellTexts_[c][k], cells[k]);
        }
        // A section's total grows with each cell filled in it.
        if (cells[CellTotal1] == -1 && totals.upperStarted[c])
            showValue(cellTexts_[c][CellTotal1], totals.upper[c]);
        if (cells[CellTotal2] == -1 && totals.lowerStarted[c])
            showValue(cellTexts_[c][CellTotal2], totals.lower[c]);
        for (int k = 0; k < kCategoryCount; ++k)
            tintCell(state, shown, c, k, offerShown);
    }
    showValue(grandTotal_, totals.started ? totals.grand : -1);
}

void GamePresenter::tintCell(const GameState& state, int player, int column, int category,
                             bool offerShown) {
    bool hinted = player == state.currentPlayer && hintMarks_.marksCell(column, category);
    CellLook look =
        hinted ? CellLook::Hinted : cellLook(state, player, column, category, offerShown);
    tint(cellTexts_[column][category], lookColour(look));
}

void GamePresenter::tintHintedButton(const float (&colour)[4]) {
    if (hintMarks_.column != -1)
        tint(cellButtons_[hintMarks_.column][hintMarks_.category], colour);
}

void GamePresenter::showCandidates(const GameState& state) {
    if (shownPlayer(state) != state.currentPlayer)
        return;
    for (int i = 0; i < state.candidates.count; ++i) {
        const Candidate& candidate = state.candidates.items[i];
        setShownAndActive(cellButtons_[candidate.column][candidate.category], true);
        showValue(cellTexts_[candidate.column][candidate.category], candidate.score);
    }
}

void GamePresenter::disableCells() {
    for (auto& column : cellButtons_)
        for (GuiElement* button : column)
            setShownAndActive(button, false);
}

// Rows of coefficients only in a game played with them.
void GamePresenter::showCoefficientRows(bool on) {
    for (const char* label : kCoefficientRowLabels)
        setVisible(element(label), on);
    for (auto& column : cellTexts_) {
        setVisible(column[CellCoef1], on);
        setVisible(column[CellCoef2], on);
    }
}
