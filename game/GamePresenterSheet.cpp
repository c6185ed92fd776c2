// The presenter's sheet: the current player's cell texts and buttons and
// the grand total.
#include "game/ElementNames.h"
#include "game/GamePresenter.h"
#include "game/MenuElements.h"
#include "gui/MenuSystem.h"

using namespace element_names;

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

void GamePresenter::refreshSheet(const GameState& state) {
    const Player& player = state.current();
    for (int c = 0; c < state.settings.columnCount; ++c)
        for (int k = 0; k < kCellCount; ++k) {
            bool coefficient = k == CellCoef1 || k == CellCoef2;
            if (!coefficient || state.settings.useCoefficients)
                showValue(cellTexts_[c][k], player.sheet.cells[c][k]);
        }
    showValue(grandTotal_, player.grandTotal);
}

void GamePresenter::showCandidates(const GameState& state) {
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
