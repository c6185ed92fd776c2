#pragma once

#include "gui/GuiElement.h"
#include "gui/GuiMesh.h"

// A push button: NORMAL, OVER and PRESS, each with its own texture.
class GuiButton : public GuiElement, public GuiMesh {
  public:
    GuiButton() : GuiElement(KIND_OBJECT) {}

    void update() override;
    // Pointer logic, then the propagation to relatives.
    void onMouseMove(int x, int y) override;
    void onMouseUp(int x, int y, int button) override;
    void onMouseDown(int x, int y, int button) override;
    bool hitTest(int x, int y) override;
    void draw() override;
    const Matrix4* worldMatrix() const override { return &world; }
    void setStateTexture(int textureSlot, int forState) override;

    int textures[3] = {-1, -1, -1};
};
