#pragma once

#include "physics/RigidBody.h"

// A box in world coordinates: its axes, its eight corners and six face
// centres, and the segments and faces the contact search walks.
struct BoxGeometry {
    static constexpr int kPointCount = 14;
    static constexpr int kSegmentCount = 15;
    static constexpr int kFaceCount = 6;
    // Corner and face-centre signs along the three box axes.
    static const float kPointSigns[kPointCount][3];
    // Twelve edges, then the three axes through the centre.
    static const int kSegments[kSegmentCount][2];
    struct Face {
        int normalAxis;   // 0..2
        float normalSign; // +1 or -1
        int corner;       // one corner lying on the face
        int inFaceAxes[2];
    };
    static const Face kFaces[kFaceCount];

    Vector3 axes[3]; // world frame, normalised
    float halfExtents[3];
    Vector3 points[kPointCount];

    // Axes only: enough for the separating-axis test.
    void setAxes(const RigidBody& body);
    // The fourteen world points.
    void setPoints(const RigidBody& body);
    // Half the box's extent projected onto the world direction l.
    float projectedRadius(Vector3 l) const;
    Vector3 faceNormal(int face) const;
};

// The world point of the body-frame offset with the given signs.
Vector3 boxPoint(const RigidBody& body, const Matrix4& world, const float signs[3]);
