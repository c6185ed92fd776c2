/*
 * Moves one focus over the visible, active buttons by keyboard. keyDown turns a key into a move or
 * a press; move asks focusable for the current order and hands its choice to focus, which changes
 * the states and posts the events. The order is built anew at each move, so menus shown or hidden
 * in between need not be reported.
 */
#include "gui/MenuFocus.h"

#include "gui/GuiButton.h"
#include "gui/GuiOption.h"
#include "gui/GuiSystem.h"

#include <SDL/SDL_keysym.h>

#include <algorithm>

namespace {

// Where the layout puts an element: its translations and its fathers'.
void layoutPlace(const GuiElement& element, float& x, float& y) {
    x = y = 0;
    for (const GuiElement* e = &element; e; e = e->father) {
        x += e->channels[TRANSLATION_X];
        y += e->channels[TRANSLATION_Y];
    }
}

// Compares local translations only; isOption calls it for elements with the same father, whose
// share would be equal on both sides.
bool samePlace(const GuiElement& a, const GuiElement& b) {
    return a.channels[TRANSLATION_X] == b.channels[TRANSLATION_X] &&
           a.channels[TRANSLATION_Y] == b.channels[TRANSLATION_Y];
}

} // namespace

std::vector<GuiElement*> MenuFocus::focusable() const {
    std::vector<GuiElement*> buttons;
    for (const auto& element : gui_.elements())
        if (dynamic_cast<GuiButton*>(element.get()) && element->isVisible() && element->isActive())
            buttons.push_back(element.get());
    // The greater y comes first, the smaller x decides within a row, and the stable sort keeps the
    // list order of buttons at one place.
    std::stable_sort(buttons.begin(), buttons.end(), [](GuiElement* a, GuiElement* b) {
        float ax, ay, bx, by;
        layoutPlace(*a, ax, ay);
        layoutPlace(*b, bx, by);
        return ay != by ? ay > by : ax < bx;
    });
    return buttons;
}

bool MenuFocus::isOption(const GuiElement& button) const {
    for (const auto& element : gui_.elements())
        if (dynamic_cast<GuiOption*>(element.get()) && element->father == button.father &&
            samePlace(*element, button))
            return true;
    return false;
}

bool MenuFocus::keyDown(int keySymbol, bool shift) {
    if (gui_.focusedText)
        return false;
    switch (keySymbol) {
    case SDLK_TAB:
        move(shift ? -1 : 1);
        return true;
    case SDLK_DOWN:
        move(1);
        return true;
    case SDLK_UP:
        move(-1);
        return true;
    case SDLK_LEFT:
    case SDLK_RIGHT:
        if (focused_ && focused_->isVisible() && isOption(*focused_))
            press();
        else
            move(keySymbol == SDLK_RIGHT ? 1 : -1);
        return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        if (!focused_ || !focused_->isVisible() || !focused_->isActive())
            return false;
        press();
        return true;
    default:
        return false;
    }
}

// From a button no longer on show, the focus starts again at the first.
void MenuFocus::move(int step) {
    std::vector<GuiElement*> buttons = focusable();
    if (buttons.empty()) {
        focus(nullptr);
        return;
    }
    auto at = std::find(buttons.begin(), buttons.end(), focused_);
    int count = static_cast<int>(buttons.size());
    // Adding count keeps the remainder from going negative: with 4 buttons, step -1 from index 0
    // gives (0 - 1 + 4) % 4 = 3, the last.
    int next = at == buttons.end()
                   ? (step > 0 ? 0 : count - 1)
                   : (static_cast<int>(at - buttons.begin()) + step + count) % count;
    focus(buttons[static_cast<size_t>(next)]);
}

void MenuFocus::focus(GuiElement* element) {
    // The old button is let go first, so its NORMAL is queued ahead of the new one's OVER. A
    // button already in the wanted state raises no second event.
    if (focused_ && focused_ != element && focused_->state != STATE_NORMAL) {
        focused_->state = STATE_NORMAL;
        gui_.postEvent(focused_->id, EVENT_STATE_NORMAL, 0);
    }
    focused_ = element;
    if (focused_ && focused_->state != STATE_OVER) {
        focused_->state = STATE_OVER;
        gui_.postEvent(focused_->id, EVENT_STATE_OVER, 0);
    }
}

// As a click: the press told, then the button hovered again.
void MenuFocus::press() {
    focused_->state = STATE_PRESS;
    gui_.postEvent(focused_->id, EVENT_STATE_PRESS, 0);
    focused_->state = STATE_OVER;
}
