// Which state each mesh class keeps a texture for.
#include "gui/GuiButton.h"
#include "gui/GuiGraphic.h"
#include "gui/GuiOption.h"
#include "gui/GuiSwitch.h"
#include "gui/GuiText.h"

namespace {

// N comes from the array itself, so the limit follows each class's own slot count. A state outside
// 0 to N - 1 is ignored, and the test for negatives comes before the cast to an unsigned type.
template <size_t N> void setStateSlot(int (&textures)[N], int textureSlot, int forState) {
    if (forState >= 0 && static_cast<size_t>(forState) < N)
        textures[forState] = textureSlot;
}

} // namespace

void GuiButton::setStateTexture(int textureSlot, int forState) {
    setStateSlot(textures, textureSlot, forState);
}

void GuiSwitch::setStateTexture(int textureSlot, int forState) {
    setStateSlot(textures, textureSlot, forState);
}

// With three slots, forState 2 is stored and 3 changes nothing.
void GuiOption::setStateTexture(int textureSlot, int forState) {
    setStateSlot(textures, textureSlot, forState);
}

void GuiText::setStateTexture(int textureSlot, int forState) {
    setStateSlot(textures, textureSlot, forState);
}

void GuiGraphic::setStateTexture(int textureSlot, int) {
    texture = textureSlot;
}
