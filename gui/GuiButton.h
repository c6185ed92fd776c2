#pragma once

#include "gui/GuiElement.h"
#include "gui/GuiMesh.h"

// A push button: NORMAL, OVER and PRESS, each with its own texture.
class GuiButton : public GuiElement, public GuiMesh {
  public:
    GuiButton() : GuiElement(KIND_OBJECT) {}

    void update() override;
    const Matrix4* worldMatrix() const override { return &world; }
    void setStateTexture(int textureSlot, int forState) override;

    int textures[3] = {-1, -1, -1};
};
