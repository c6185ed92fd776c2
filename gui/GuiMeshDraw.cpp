/*
 * Draws the mesh elements: each draw picks a texture slot, a label depth and whether a label is
 * wanted, and drawMesh does the rest. It sets the world matrix first, since mesh and label share
 * it, then the render states, the material and the geometry, and last the label. Without a system
 * or a renderer nothing is drawn.
 */
#include "gui/Font.h"
#include "gui/GuiButton.h"
#include "gui/GuiGraphic.h"
#include "gui/GuiOption.h"
#include "gui/GuiSwitch.h"
#include "gui/GuiSystem.h"
#include "gui/GuiText.h"

#include "engine/Renderer.h"
#include "engine/StateSwitch.h"
#include "engine/geometry/GeometryDraw.h"
#include "engine/scene/GuiModelCache.h"
#include "engine/texture/TextureManager.h"

namespace {

// The label is centred on the element's origin: a box of 4000 around it.
constexpr int kLabelBox = 4000;

} // namespace

void GuiMesh::drawMesh(const GuiElement& element, int forState, float labelDepth, bool label) {
    GuiSystem* gui = element.system();
    Renderer* renderer = gui ? gui->renderer() : nullptr;
    if (!renderer)
        return;
    // forState is a texture slot, not a state number. With state textures {5, -1, 7}, going from
    // state 0 to state 1 passes -1, so slot 5 stays in use.
    if (forState != -1)
        texture = forState;
    renderer->setWorld(world);
    if (hasGeometry() && model()->buffer) {
        renderer->setState(StateCategory::Culling,
                           cull ? StateSetting::CullCounterClockwise : StateSetting::CullNone);
        // An element that asks for lighting is still drawn unlit while lightsDrawn is 0.
        renderer->setState(StateCategory::Lighting,
                           lighting && gui->lightsDrawn > 0 ? StateSetting::On : StateSetting::Off);
        TextureManager* textures = renderer->textures();
        if (texture == -1 || !textures) {
            renderer->setState(StateCategory::Stage0, StateSetting::Stage0Untextured);
        } else {
            renderer->setState(StateCategory::Stage0, StateSetting::Stage0Textured);
            renderer->setState(StateCategory::Blending, StateSetting::BlendAlpha);
            // The material belongs to the texture slot and not to the element, so it is filled
            // again at each draw; another element with the same texture may have left its own
            // colours there.
            TextureMaterial* material = textures->materialOf(texture);
            const float(&c)[3][3] = materialColours;
            setMaterialAmbient(material, c[0][0], c[0][1], c[0][2], alpha);
            setMaterialDiffuse(material, c[1][0], c[1][1], c[1][2], alpha);
            setMaterialSpecular(material, c[2][0], c[2][1], c[2][2], alpha);
            setMaterialPower(material, static_cast<int>(power));
            textures->bindTexture(texture);
        }
        drawGeometry(*renderer, *model()->buffer);
        renderer->setState(StateCategory::Blending, StateSetting::Off);
    }
    // Outside the geometry check, so an element without a model can still show its label.
    Font* font = gui->font(element.fontIndex);
    if (label && font && element.textId != -1)
        font->drawText3D(element.textId, -kLabelBox / 2, -kLabelBox / 2, kLabelBox, kLabelBox, 1, 1,
                         alpha, labelDepth);
}

// The button's label lies at depth 0 of its local space, where the other classes use top.
void GuiButton::draw() {
    drawMesh(*this, stateTexture(), 0, true);
}
void GuiSwitch::draw() {
    drawMesh(*this, stateTexture(), top, true);
}
void GuiOption::draw() {
    drawMesh(*this, stateTexture(), top, true);
}
void GuiGraphic::draw() {
    drawMesh(*this, texture, top, true);
}
// An empty field shows no label, not even its reserved slot.
void GuiText::draw() {
    drawMesh(*this, stateTexture(), top, !text.empty());
}
