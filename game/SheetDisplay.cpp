/*
 * Writes one player's sheet into the menu's text elements and switches the cell buttons on and
 * off. bind fills the element tables that the other methods index, so it comes before them.
 * highlightCandidates only switches buttons on; disableCells clears an earlier offer.
 */
#include "game/SheetDisplay.h"

#include "game/MenuElements.h"
#include "gui/MenuSystem.h"

#include <string>

void SheetDisplay::bind() {
    for (int c = 0; c < kMaxColumns; ++c) {
        std::string column = "_COL" + std::to_string(c + 1) + "_";
        for (int k = 0; k < kCellCount; ++k) {
            // For c = 0 the name starts with TXT_COL1_: columns count from 1 in the names and from
            // 0 in the arrays.
            texts_[c][k] = menu_.findByName("TXT" + column + cellKey(k));
            if (k < kCategoryCount)
                buttons_[c][k] = menu_.findByName("BUT" + column + cellKey(k));
        }
    }
    total_ = menu_.findByName("TXT_TOTAL");
}

void SheetDisplay::showValue(GuiElement* element, int value) {
    if (element)
        showText(menu_, element, value == -1 ? u" " : toText(value));
}

void SheetDisplay::refreshSheet(const GameState& game) {
    const Player& player = game.players[game.currentPlayer];
    for (int c = 0; c < game.settings.columnCount; ++c)
        for (int k = 0; k < kCellCount; ++k) {
            // Coefficient cells are left untouched when the game is played without coefficients.
            bool coefficient = k == CellCoef1 || k == CellCoef2;
            if (!coefficient || game.settings.useCoefficients)
                showValue(texts_[c][k], player.sheet.cells[c][k]);
        }
    showValue(total_, player.grandTotal);
}

void SheetDisplay::highlightCandidates(GameState& game, const int (&faces)[kDiceCount]) {
    buildCandidates(game, faces);
    for (int i = 0; i < game.candidates.count; ++i) {
        const Candidate& candidate = game.candidates.items[i];
        setShownAndActive(buttons_[candidate.column][candidate.category], true);
        showValue(texts_[candidate.column][candidate.category], candidate.score);
    }
}

void SheetDisplay::disableCells() {
    for (auto& column : buttons_)
        for (GuiElement* button : column)
            setShownAndActive(button, false);
}
