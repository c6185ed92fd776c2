// The presenter's part in keyboard play and undo.
#include "game/ElementNames.h"
#include "game/GamePresenter.h"
#include "game/MenuElements.h"
#include "gui/GuiElement.h"
#include "gui/MenuSystem.h"

using namespace element_names;

bool GamePresenter::activateCell(TurnModel& model, int column, int category) {
    // Goes through the button's name, so that a key and a mouse press take the same path in
    // activate.
    return activate(model, cellName(kCellButton, column, category));
}

bool GamePresenter::activateThrowAgain(TurnModel& model) {
    return activate(model, kThrowAgain);
}

bool GamePresenter::throwAgainOffered() const {
    // Asks the button itself, so keyboard and prompt follow what the screen offers; a missing
    // button offers nothing.
    const GuiElement* button = element(kThrowAgain);
    return button && button->isActive();
}

void GamePresenter::showCellCursor(const CellCursor& cursor) {
    // The old button must be reset before cursorShown_ is overwritten, or it would stay lit.
    if (cursorShown_.shown())
        if (GuiElement* old = cellButtons_[cursorShown_.column][cursorShown_.category])
            old->setState(STATE_NORMAL);
    cursorShown_ = cursor;
    if (cursor.shown())
        if (GuiElement* button = cellButtons_[cursor.column][cursor.category])
            button->setState(STATE_OVER);
}

void GamePresenter::showUndo(bool on) {
    setShownAndActive(undoBox_, on);
}
