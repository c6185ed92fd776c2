#pragma once

#include "gui/GuiElement.h"
#include "gui/GuiMesh.h"

// A two-state switch: it stays PRESSED once pressed until told otherwise.
class GuiSwitch : public GuiElement, public GuiMesh {
  public:
    GuiSwitch() : GuiElement(KIND_OBJECT) {}

    void update() override;
    const Matrix4* worldMatrix() const override { return &world; }
    void setStateTexture(int textureSlot, int forState) override;

    int textures[4] = {-1, -1, -1, -1};
};
