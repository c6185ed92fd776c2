#pragma once

#include "gui/GuiElement.h"

// A transform-only element: a frame for its children.
class GuiNull : public GuiElement {
  public:
    GuiNull() : GuiElement(KIND_OBJECT) {}

    void update() override;
    const Matrix4* worldMatrix() const override { return &world; }

    Matrix4 world;
};
