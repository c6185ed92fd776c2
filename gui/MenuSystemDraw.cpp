/*
 * Draws one frame: the font pages are uploaded if still needed, then come the view, the lights,
 * the objects and the texts. It relies on the list being sorted by kind, with a camera at index 0
 * and the lights ahead of the objects. The viewpoint chosen first also gives the depths that order
 * objects and texts. Texts come after the objects whatever their depth.
 */
#include "gui/GuiCamera.h"
#include "gui/GuiLight.h"
#include "gui/MenuSystem.h"

#include "engine/Renderer.h"
#include "engine/StateSwitch.h"

#include <cfloat>

namespace {

constexpr int kMaxLights = 8;

struct Viewpoint {
    Vector3 eye{0, 0, 200};
    Vector3 direction{0, 0, -1};
};

float depthOf(const GuiElement& element, const Viewpoint& view) {
    const Matrix4* world = element.worldMatrix();
    const Vector3 position =
        world ? Vector3(world->m[3][0], world->m[3][1], world->m[3][2])
              : Vector3(element.channels[TRANSLATION_X], element.channels[TRANSLATION_Y],
                        element.channels[TRANSLATION_Z]);
    // Distance along the view direction: from the default eye at z 200 looking down -z, an element
    // at z 0 has depth 200, and one at z 250 has -50 and is left out.
    return dot(position - view.eye, view.direction);
}

// Draws the elements of one kind from the farthest to the nearest by
// repeated selection, without sorting or allocating: each pass picks the
// deepest element below the previous pick (at an equal depth, the next one
// in list order). Elements at depth -1 or nearer are not drawn.
void drawBackToFront(const std::vector<std::unique_ptr<GuiElement>>& elements, int kind,
                     const Viewpoint& view) {
    float previousDepth = FLT_MAX;
    size_t previous = 0;
    bool first = true;
    for (;;) {
        GuiElement* pick = nullptr;
        float pickDepth = 0;
        size_t pickIndex = 0;
        for (size_t i = 0; i < elements.size(); ++i) {
            if (elements[i]->kind != kind)
                continue;
            const float depth = depthOf(*elements[i], view);
            // Depths 5, 8, 5 at indexes 0 to 2 are picked in the order 1, 0, 2: after index 0, an
            // equal depth qualifies only at a higher index.
            const bool next =
                depth < previousDepth || (!first && depth == previousDepth && i > previous);
            if (!next || !(depth > -1) || (pick && !(depth > pickDepth)))
                continue;
            pick = elements[i].get();
            pickDepth = depth;
            pickIndex = i;
        }
        if (!pick)
            return;
        // A hidden element is skipped here, not in the search, but must still become the previous
        // pick, or the next pass would choose it again without end.
        if (pick->isVisible())
            pick->draw();
        previousDepth = pickDepth;
        previous = pickIndex;
        first = false;
    }
}

} // namespace

void MenuSystem::draw() {
    if (!pagesUploaded) {
        for (int i = 0; i < fontCount(); ++i)
            font(i)->uploadPages(-1);
        pagesUploaded = true;
    }
    if (!renderer_)
        return;
    const auto& list = elements();
    Viewpoint view;
    size_t next = 0;
    auto* camera = list.empty() ? nullptr : dynamic_cast<GuiCamera*>(list[0].get());
    if (camera && camera->isVisible()) {
        camera->draw();
        view.eye = Vector3(camera->channels[TRANSLATION_X], camera->channels[TRANSLATION_Y],
                           camera->channels[TRANSLATION_Z]);
        view.direction = camera->direction;
        next = 1;
    } else {
        Matrix4 matrix;
        matrix.lookAlong(view.eye, view.direction, 0, kDefaultCameraReference);
        renderer_->setView(matrix);
    }
    lightsDrawn = 0;
    // The range includes cameras, so a hidden one at index 0 is stepped over by the failed cast
    // instead of ending the loop.
    for (; next < list.size() && list[next]->kind <= KIND_LIGHT; ++next) {
        auto* light = dynamic_cast<GuiLight*>(list[next].get());
        if (!light || !light->isVisible() || lightsDrawn == kMaxLights)
            continue;
        light->lightSlot = lightsDrawn++;
        light->draw();
    }
    if (lightsDrawn == 0) {
        renderer_->setState(StateCategory::Lighting, StateSetting::Off);
        renderer_->setAmbient(1, 1, 1);
    }
    drawBackToFront(list, KIND_OBJECT, view);
    drawBackToFront(list, KIND_TEXT, view);
}
