// The transform pass of each element class: where the world matrix goes.
#include "gui/GuiButton.h"
#include "gui/GuiCamera.h"
#include "gui/GuiGraphic.h"
#include "gui/GuiLight.h"
#include "gui/GuiNull.h"
#include "gui/GuiOption.h"
#include "gui/GuiSwitch.h"
#include "gui/GuiText.h"

namespace {

template <class MeshElement> void updateMeshElement(MeshElement& element, Matrix4 world) {
    element.world = world;
    element.takeColour(element.colour);
}

} // namespace

void GuiCamera::update() {
    world = composeWorld();
    updateRelatives();
}

void GuiLight::update() {
    world = composeWorld();
    updateRelatives();
}

void GuiNull::update() {
    world = composeWorld();
    updateRelatives();
}

void GuiGraphic::update() {
    updateMeshElement(*this, composeWorld());
    updateRelatives();
}

template <int StateCount> void GuiStateMesh<StateCount>::update() {
    updateMeshElement(*this, composeWorld());
    updateRelatives();
}

// The body of update is here and not in the header, so these lines provide it to other files;
// another StateCount needs a line of its own.
template class GuiStateMesh<3>;
template class GuiStateMesh<4>;
