// Pointer and keyboard logic of text fields: taking the focus, editing,
// accepting (Enter), rejecting (Escape) and cancelling (a press elsewhere).
#include "gui/Font.h"
#include "gui/GuiSystem.h"
#include "gui/GuiText.h"

namespace {

constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kEscape = 27;

void queue(const GuiElement& element, int event) {
    if (GuiSystem* gui = element.system())
        gui->postEvent(element.id, event, 0);
}

// The field no longer holds the focus, whichever field did.
void dropFocus(GuiElement& field) {
    GuiSystem* gui = field.system();
    if (gui && gui->focusedText == &field)
        gui->focusedText = nullptr;
}

} // namespace

void GuiText::onMouseMove(int x, int y) {
    if (isActive()) {
        const bool hit = hitTest(x, y);
        if (hit && state == STATE_NORMAL) {
            state = STATE_OVER;
            queue(*this, EVENT_STATE_OVER);
        } else if (!hit && state == STATE_OVER) {
            state = STATE_NORMAL;
            queue(*this, EVENT_STATE_NORMAL);
        }
    }
    GuiElement::onMouseMove(x, y);
}

void GuiText::onMouseDown(int x, int y, int button) {
    if (isActive() && button == 0) {
        const bool hit = hitTest(x, y);
        if (hit && state == STATE_OVER)
            state = STATE_PRESS;
        else if (!hit && state != STATE_NORMAL)
            cancelEditing();
    }
    GuiElement::onMouseDown(x, y, button);
}

void GuiText::onMouseUp(int x, int y, int button) {
    if (isActive() && button == 0 && state == STATE_PRESS) {
        queue(*this, EVENT_STATE_PRESS);
        takeFocus();
    }
    GuiElement::onMouseUp(x, y, button);
}

// Only the field holding the focus gives it up and takes back the backup
// (its text from when it took the focus); a field that was merely hovered
// keeps its own text, and a focused field the press landed on keeps the focus.
void GuiText::cancelEditing() {
    GuiSystem* gui = system();
    state = STATE_NORMAL;
    setFlag(GuiFlags::FOCUS, false);
    if (!gui || gui->focusedText != this)
        return;
    gui->focusedText = nullptr;
    queue(*this, EVENT_STATE_NORMAL);
    text = gui->editBackup;
    if (!text.empty())
        gui->setElementText(text, textId, fontIndex, maxChars());
}

void GuiText::onKeyDown(int code) {
    GuiSystem* gui = system();
    if (gui && isActive() && hasFlag(GuiFlags::FOCUS)) {
        if (code == kBackspace) {
            if (!text.empty())
                text.pop_back();
        } else if (code == kEnter || code == kEscape) {
            if (code == kEnter)
                gui->editBackup = text;
            else
                text = gui->editBackup;
            state = STATE_NORMAL;
            setFlag(GuiFlags::FOCUS, false);
            dropFocus(*this);
            queue(*this, EVENT_STATE_NORMAL);
        } else if (code != 0 && textId != kNoSlot &&
                   static_cast<int>(text.size()) < maxCharacters - 1) {
            // Code 0 is a key without a character (Shift, an arrow); a field
            // without a slot shows nothing, so it takes nothing.
            text.push_back(static_cast<char16_t>(code));
        }
        gui->setElementText(text, textId, fontIndex, maxChars());
    }
    GuiElement::onKeyDown(code);
}
