#pragma once

#include "game/GameState.h"

class GuiElement;
class MenuSystem;

// The current player's sheet on the game screen: the cell texts
// TXT_COLc_key, the cell buttons BUT_COLc_key and TXT_TOTAL. The elements
// are looked up once per game, since a turn refreshes them many times.
class SheetDisplay {
  public:
    explicit SheetDisplay(MenuSystem& menu) : menu_(menu) {}

    // Looks the elements up again; call when a game starts.
    void bind();
    // Writes the current player's cells and grand total; empty cells show a
    // blank.
    void refreshSheet(const GameState& game);
    // Builds the candidates for the dice and shows each one's button and
    // score.
    void highlightCandidates(GameState& game, const int (&faces)[kDiceCount]);
    // Hides and disables every cell button.
    void disableCells();

  private:
    void showValue(GuiElement* element, int value);

    MenuSystem& menu_;
    GuiElement* texts_[kMaxColumns][kCellCount] = {};
    GuiElement* buttons_[kMaxColumns][kCategoryCount] = {};
    GuiElement* total_ = nullptr;
};
