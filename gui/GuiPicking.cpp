// Whether the pointer is over an element: a segment through the menu camera
// and the pointer, taken into the element's space and tested on its model.
#include "gui/GuiButton.h"
#include "gui/GuiCamera.h"
#include "gui/GuiOption.h"
#include "gui/GuiSwitch.h"
#include "gui/GuiSystem.h"
#include "gui/GuiText.h"

#include "engine/Renderer.h"
#include "engine/scene/GuiModelCache.h"

namespace {

constexpr float kSegmentReach = 10000;

// Both faces of each triangle count: a model seen from behind is still hit.
bool segmentCrossesTriangle(Vector3 a, Vector3 b, Vector3 p, Vector3 q, Vector3 r) {
    const Vector3 direction = b - a;
    const Vector3 edge1 = q - p, edge2 = r - p;
    const Vector3 h = cross(direction, edge2);
    const float determinant = dot(edge1, h);
    if (determinant == 0)
        return false;
    const float inverse = 1 / determinant;
    const Vector3 s = a - p;
    const float u = dot(s, h) * inverse;
    if (u < 0 || u > 1)
        return false;
    const Vector3 k = cross(s, edge1);
    const float v = dot(direction, k) * inverse;
    if (v < 0 || u + v > 1)
        return false;
    const float t = dot(edge2, k) * inverse;
    return t >= 0 && t <= 1;
}

// The model's own positions: GUI models are never transformed in place,
// since one model serves every element that shows it.
bool segmentHitsModel(const MeshData& mesh, Vector3 a, Vector3 b) {
    if (!mesh.boxHitBySegment(a, b))
        return false;
    for (const MeshFace& face : mesh.faces)
        if (segmentCrossesTriangle(a, b, face.corners[0]->position, face.corners[1]->position,
                                   face.corners[2]->position))
            return true;
    return false;
}

} // namespace

bool GuiMesh::pointerOver(int x, int y) {
    GuiSystem* gui = currentGui();
    Renderer* renderer = gui ? gui->renderer() : nullptr;
    const auto* camera = gui ? dynamic_cast<const GuiCamera*>(gui->findById(1)) : nullptr;
    if (!renderer || !camera || !hasGeometry())
        return false;
    const Vector3 point = renderer->unproject(static_cast<float>(x), static_cast<float>(y));
    const Vector3 eye(camera->channels[TRANSLATION_X], camera->channels[TRANSLATION_Y],
                      camera->channels[TRANSLATION_Z]);
    const Vector3 direction = camera->mode == 0 ? normalized(point - eye) : camera->direction;
    Matrix4 toLocal;
    if (!matrixInverse(toLocal, world))
        return false;
    const Vector3 a = transformPoint(point - direction * kSegmentReach, toLocal);
    const Vector3 b = transformPoint(point + direction * kSegmentReach, toLocal);
    return segmentHitsModel(model()->mesh, a, b);
}

bool GuiButton::hitTest(int x, int y) {
    return pointerOver(x, y);
}
bool GuiSwitch::hitTest(int x, int y) {
    return pointerOver(x, y);
}
bool GuiOption::hitTest(int x, int y) {
    return pointerOver(x, y);
}
bool GuiText::hitTest(int x, int y) {
    return pointerOver(x, y);
}
