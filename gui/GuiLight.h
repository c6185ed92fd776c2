#pragma once

#include "gui/GuiElement.h"

// A point light of the menu; its slot is handed out again at every draw.
class GuiLight : public GuiElement {
  public:
    GuiLight() : GuiElement(KIND_LIGHT) {}

    void update() override;
    // A point light in its slot, from its own channels.
    void draw() override;
    const Matrix4* worldMatrix() const override { return &world; }

    float lightColour[3] = {0.8f, 0.8f, 0.8f};
    float attenuation = 0;
    float range = 10000;
    int lightSlot = 0;
    Matrix4 world;
};
