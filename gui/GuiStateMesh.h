#pragma once

#include "gui/GuiElement.h"
#include "gui/GuiMesh.h"

#include <algorithm>

// A mesh element that shows a texture of its own for each of its first
// StateCount states and is hit where its mesh is: the base of buttons,
// switches, options and text fields.
template <int StateCount> class GuiStateMesh : public GuiElement, public GuiMesh {
  public:
    explicit GuiStateMesh(int kind = KIND_OBJECT) : GuiElement(kind) {
        std::fill(textures, textures + StateCount, -1);
    }

    void update() override;
    bool hitTest(int x, int y) override { return pointerOver(system(), x, y); }
    const Matrix4* worldMatrix() const override { return &world; }
    // A state the element keeps no texture for changes nothing.
    void setStateTexture(int textureSlot, int forState) override {
        if (forState >= 0 && forState < StateCount)
            textures[forState] = textureSlot;
    }
    // The texture of the current state; -1 when the state has none.
    int stateTexture() const { return state < StateCount ? textures[state] : -1; }

    int textures[StateCount];
};
