#pragma once

#include "gui/GuiStateMesh.h"

// An editable text field. It renders into a slot reserved for its maximum
// number of characters, and takes the keyboard focus in state FOCUS. A field
// whose slot no page has room for (textId kNoSlot) shows and takes no text.
class GuiText : public GuiStateMesh<4> {
  public:
    GuiText();

    // FOCUS takes the focus (see takeFocus); other states are stored.
    void setState(uint8_t newState) override;
    // Pointer logic, then the propagation to relatives.
    void onMouseMove(int x, int y) override;
    void onMouseUp(int x, int y, int button) override;
    void onMouseDown(int x, int y, int button) override;
    void draw() override;
    // Editing keys while the field has the FOCUS flag.
    void onKeyDown(int code) override;
    int maxChars() const override { return maxCharacters; }

    // Drops another field's focus (EVENT_STATE_NORMAL for it), raises
    // EVENT_STATE_FOCUS for this one, takes the FOCUS flag and state, and
    // keeps the text as the edit backup.
    void takeFocus();
    // A press outside: back to NORMAL; the field holding the focus also
    // gives it up and takes back the text it had when it took the focus.
    void cancelEditing();

    int maxCharacters = 10;
};
