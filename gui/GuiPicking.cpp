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

#include <algorithm>
#include <cmath>
#include <cstring>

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

// The world point under the pointer. Every element tests the same pointer
// event, so the point is made again only when the pointer, the screen, the
// view or the projection changed.
Vector3 pointUnder(const Renderer& renderer, int x, int y) {
    struct Key {
        int x, y, width, height;
        Matrix4 view, projection;
    };
    static Key key{-1, -1, 0, 0, {}, {}};
    static Vector3 point;
    const Key now{x,
                  y,
                  renderer.screenWidth(),
                  renderer.screenHeight(),
                  renderer.view(),
                  renderer.projection()};
    if (std::memcmp(&now, &key, sizeof now) != 0) {
        key = now;
        point = renderer.unproject(static_cast<float>(x), static_cast<float>(y));
    }
    return point;
}

} // namespace

bool GuiMesh::pointerOver(GuiSystem* gui, int x, int y) {
    Renderer* renderer = gui ? gui->renderer() : nullptr;
    const auto* camera = gui ? dynamic_cast<const GuiCamera*>(gui->findById(1)) : nullptr;
    if (!renderer || !camera || !hasGeometry())
        return false;
    const Vector3 point = pointUnder(*renderer, x, y);
    const Vector3 eye(camera->channels[TRANSLATION_X], camera->channels[TRANSLATION_Y],
                      camera->channels[TRANSLATION_Z]);
    const Vector3 direction = camera->mode == 0 ? normalized(point - eye) : camera->direction;
    if (!mayCross(point, direction))
        return false;
    Matrix4 toLocal;
    if (!matrixInverse(toLocal, world))
        return false;
    const Vector3 a = transformPoint(point - direction * kSegmentReach, toLocal);
    const Vector3 b = transformPoint(point + direction * kSegmentReach, toLocal);
    return segmentHitsModel(model()->mesh, a, b);
}

// Whether the line through point along direction passes the model's
// bounding sphere, carried into the world by the element's matrix.
bool GuiMesh::mayCross(Vector3 point, Vector3 direction) {
    if (boundsModel_ != model()) {
        const MeshData& mesh = model()->mesh;
        Vector3 low = mesh.vertices[0].position, high = low;
        for (const MeshVertex& vertex : mesh.vertices) {
            const Vector3& p = vertex.position;
            low.set(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
            high.set(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
        }
        boundsCentre_ = (low + high) * 0.5f;
        boundsRadius_ = (high - low).length() * 0.5f;
        boundsModel_ = model();
    }
    // No vector grows by more than the matrix's Frobenius norm, sheared or
    // not; its longest row alone underestimates a rotated child of a father
    // scaled unevenly.
    float squares = 0;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            squares += world.m[row][column] * world.m[row][column];
    const float scale = std::sqrt(squares);
    const Vector3 toCentre = transformPoint(boundsCentre_, world) - point;
    const float along = dot(toCentre, direction);
    const float radius = boundsRadius_ * scale;
    // A little slack for rounding: the exact test follows.
    return toCentre.lengthSquared() - along * along <= radius * radius * 1.0001f + 1e-4f;
}
