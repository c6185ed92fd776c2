/*
 * Holds a rigid body's box in world space as unit axes with half extents and as a set of points.
 * setAxes and setPoints each copy the body's present pose, so they must be called again after it
 * moves; projectedRadius and faceNormal read what setAxes stored.
 */
#include "physics/BoxGeometry.h"

#include <cmath>

// Points 0 to 7 are the corners, 8 to 13 the centres of the faces.
const float BoxGeometry::kPointSigns[kPointCount][3] = {
    {-1, 1, 1},   {1, 1, 1}, {1, -1, 1}, {-1, -1, 1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1},
    {-1, -1, -1}, {0, 0, 1}, {0, 0, -1}, {1, 0, 0},   {-1, 0, 0},  {0, 1, 0},  {0, -1, 0}};

// The first twelve segments are the edges; the last three join the centres of opposite faces.
const int BoxGeometry::kSegments[kSegmentCount][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0},   {5, 6},
                                                      {6, 7}, {7, 4}, {4, 5}, {6, 2},   {5, 1},
                                                      {4, 0}, {7, 3}, {8, 9}, {10, 11}, {12, 13}};

const BoxGeometry::Face BoxGeometry::kFaces[kFaceCount] = {{2, 1, 0, {0, 1}},  {1, -1, 3, {0, 2}},
                                                           {0, -1, 0, {1, 2}}, {1, 1, 1, {0, 2}},
                                                           {0, 1, 2, {1, 2}},  {2, -1, 4, {0, 1}}};

void BoxGeometry::setAxes(const RigidBody& body) {
    Matrix4 rotation = body.rotationMatrix();
    for (int k = 0; k < 3; ++k) {
        axes[k] = normalized(transformDirection(body.boxAxes[k], rotation));
        halfExtents[k] = body.halfExtents[k];
    }
}

void BoxGeometry::setPoints(const RigidBody& body) {
    Matrix4 world = body.worldMatrix();
    for (int m = 0; m < kPointCount; ++m)
        points[m] = boxPoint(body, world, kPointSigns[m]);
}

// Half the length the box covers along l, which must be a unit vector for a true distance. With
// half extents 1, 2, 3 and l along axes[1] the result is 2.
float BoxGeometry::projectedRadius(Vector3 l) const {
    return halfExtents[0] * std::fabs(dot(axes[0], l)) +
           halfExtents[1] * std::fabs(dot(axes[1], l)) +
           halfExtents[2] * std::fabs(dot(axes[2], l));
}

Vector3 BoxGeometry::faceNormal(int face) const {
    return axes[kFaces[face].normalAxis] * kFaces[face].normalSign;
}

Vector3 boxPoint(const RigidBody& body, const Matrix4& world, const float signs[3]) {
    Vector3 offset = body.boxAxes[0] * (signs[0] * body.halfExtents[0]) +
                     body.boxAxes[1] * (signs[1] * body.halfExtents[1]) +
                     body.boxAxes[2] * (signs[2] * body.halfExtents[2]);
    return transformPoint(offset, world);
}
