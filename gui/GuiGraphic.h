#pragma once

#include "gui/GuiElement.h"
#include "gui/GuiMesh.h"

// A plain textured mesh: never hit, no states.
class GuiGraphic : public GuiElement, public GuiMesh {
  public:
    GuiGraphic() : GuiElement(KIND_OBJECT) {}

    void update() override;
    void draw() override;
    const Matrix4* worldMatrix() const override { return &world; }
    // Any state: the graphic has one texture.
    // One texture whatever the state.
    void setStateTexture(int textureSlot, int) override { texture = textureSlot; }
};
