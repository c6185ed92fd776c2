/*
 * Turns the menu camera and the lights into renderer state when they are drawn. The camera builds
 * a projection from its own size, planes and field of view, then a view from its translation and
 * rotation channels; a light passes its channels on as position and colour. Both read their own
 * channels directly, with no parent frame applied, and do nothing when no renderer can be reached.
 * The projection code is shared with the fault check, so the check judges the same formulas that
 * drawing uses.
 */
#include "gui/GuiCamera.h"
#include "gui/GuiLight.h"
#include "gui/GuiSystem.h"

#include "engine/Renderer.h"
#include "engine/StateSwitch.h"

#include <algorithm>
#include <cmath>

namespace {

// The degree factor the menu camera has always used.
constexpr float kFovDegreesToRadians = 0.01745328f;

// An orthographic camera keeps its proportions on a screen of another
// shape: its space is centred and the screen shows more of the world on the
// sides or above and below, instead of stretching it.
Matrix4 projectionOf(const GuiCamera& camera, int screenWidth, int screenHeight) {
    Matrix4 projection;
    const float depth = camera.farPlane - camera.nearPlane;
    if (camera.mode == 0) {
        // Integer division: 800 x 600 gives an aspect of 1. A camera taller
        // than wide (or of no height) would give 0; it keeps 1.
        const int aspect = camera.height > 0 ? std::max(camera.width / camera.height, 1) : 1;
        // The field of view is the full vertical angle: 90 degrees gives a scale of 1, the default
        // 80 about 1.19.
        const float yScale = 1 / std::tan(camera.fov * kFovDegreesToRadians / 2);
        projection.m[0][0] = yScale / static_cast<float>(aspect);
        projection.m[1][1] = yScale;
        // Depth runs from 0 at the near plane to 1 at the far plane once divided by w, which the 1
        // in the next entry sets to the view distance.
        projection.m[2][2] = camera.farPlane / depth;
        projection.m[2][3] = 1;
        projection.m[3][2] = camera.nearPlane * camera.farPlane / -depth;
        projection.m[3][3] = 0;
    } else {
        float width = static_cast<float>(camera.width), height = static_cast<float>(camera.height);
        // One side grows and neither shrinks. An 800 x 600 camera on a 1920 x 1080 screen becomes
        // about 1067 x 600; on a square screen it becomes 800 x 800.
        if (screenWidth > 0 && screenHeight > 0 && width > 0 && height > 0) {
            const float screenAspect = float(screenWidth) / float(screenHeight);
            if (screenAspect < width / height)
                height = width / screenAspect;
            else
                width = height * screenAspect;
        }
        projection.m[0][0] = 2.0f / width;
        projection.m[1][1] = 2.0f / height;
        projection.m[2][2] = 1 / depth;
        projection.m[3][2] = camera.nearPlane / -depth;
    }
    return projection;
}

Renderer* rendererOf(const GuiElement& element) {
    GuiSystem* gui = element.system();
    return gui ? gui->renderer() : nullptr;
}

} // namespace

// The two causes that can be named are tested first; the scan of the matrix catches the rest, such
// as a field of view of 0, where 1 / tan(0) is infinite.
const char* GuiCamera::projectionFault() const {
    if (nearPlane == farPlane)
        return "the near and far planes are at the same distance";
    if (mode != 0 && (width == 0 || height == 0))
        return "an orthographic camera of width or height 0";
    // A screen size of 0 skips the fitting to the screen, so the answer depends on the camera
    // alone.
    const Matrix4 projection = projectionOf(*this, 0, 0);
    for (const auto& row : projection.m)
        for (float value : row)
            if (!std::isfinite(value))
                return "the projection is not finite";
    return nullptr;
}

void GuiCamera::draw() {
    Renderer* renderer = rendererOf(*this);
    if (!renderer)
        return;
    renderer->setProjectionMatrix(
        projectionOf(*this, renderer->screenWidth(), renderer->screenHeight()));
    Matrix4 rotation;
    rotation.rotateEuler(channels[ROTATION_X], channels[ROTATION_Y], channels[ROTATION_Z]);
    // The camera looks along the negated third column of the rotation, and the second column
    // serves as up. An identity rotation looks along (0, 0, -1) with (0, 1, 0) up.
    direction = normalized(Vector3(-rotation.m[0][2], -rotation.m[1][2], -rotation.m[2][2]));
    Matrix4 view;
    view.lookAlong(
        Vector3(channels[TRANSLATION_X], channels[TRANSLATION_Y], channels[TRANSLATION_Z]),
        direction, 0, Vector3(rotation.m[0][1], rotation.m[1][1], rotation.m[2][1]));
    renderer->setView(view);
}

// Drawing a light makes nothing visible: it turns lighting on and fills and enables its slot, so
// it affects what is drawn after it.
void GuiLight::draw() {
    Renderer* renderer = rendererOf(*this);
    if (!renderer)
        return;
    renderer->setState(StateCategory::Lighting, StateSetting::On);
    renderer->setPointLight(lightSlot, channels[TRANSLATION_X], channels[TRANSLATION_Y],
                            channels[TRANSLATION_Z], channels[COLOR_R], channels[COLOR_G],
                            channels[COLOR_B], attenuation, range);
    renderer->enableLight(lightSlot);
}
