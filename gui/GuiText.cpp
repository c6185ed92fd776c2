/*
 * Gives a text field the focus: a request for state FOCUS goes through takeFocus, while another
 * state is simply stored.
 */
#include "gui/GuiText.h"

#include "gui/GuiSystem.h"

GuiText::GuiText() : GuiStateMesh(KIND_TEXT) {
    textId = -2;
}

void GuiText::setState(uint8_t newState) {
    if (newState == STATE_FOCUS)
        takeFocus();
    else
        state = newState;
}

void GuiText::takeFocus() {
    GuiSystem* gui = system();
    if (gui) {
        // A field that already has the focus is not sent NORMAL.
        if (gui->focusedText && gui->focusedText != this)
            gui->postEvent(gui->focusedText->id, EVENT_STATE_NORMAL, 0);
        gui->postEvent(id, EVENT_STATE_FOCUS, 0);
        gui->focusedText = this;
        gui->editBackup = text;
    }
    setFlag(GuiFlags::FOCUS, true);
    state = STATE_FOCUS;
}
