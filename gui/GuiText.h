#pragma once

#include "gui/GuiElement.h"
#include "gui/GuiMesh.h"

// An editable text field. It renders into a slot reserved for its maximum
// number of characters, and takes the keyboard focus in state FOCUS.
class GuiText : public GuiElement, public GuiMesh {
  public:
    GuiText();

    // FOCUS takes the focus (see takeFocus); other states are stored.
    void setState(uint8_t newState) override;
    void update() override;
    const Matrix4* worldMatrix() const override { return &world; }
    int maxChars() const override { return maxCharacters; }
    void setStateTexture(int textureSlot, int forState) override;

    // Drops another field's focus (EVENT_STATE_NORMAL for it), raises
    // EVENT_STATE_FOCUS for this one, takes the FOCUS flag and state, and
    // keeps the text as the edit backup.
    void takeFocus();

    int maxCharacters = 10;
    int textures[4] = {-1, -1, -1, -1};
};
