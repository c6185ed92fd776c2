#pragma once

#include "engine/math/Matrix4.h"

#include <cstdint>

enum ShapeType : int32_t { ShapeNone = 0, ShapeBox = 1 };

// One simulated box. Every mesh carries one; the world only refers to it.
// The saved*, displacement, contactFlags and worldInverseInertia fields are
// scratch of the current sub-step; force carries the contact forces of one
// sub-step into the integration of the next.
struct RigidBody {
    int32_t index = 0;
    Vector3 position;
    Vector3 predictedPosition;
    Vector3 savedPosition;
    Vector3 velocity;
    Vector3 savedVelocity;
    bool asleep = false;
    Vector3 force;
    Vector3 angularAcceleration;
    Quaternion orientation;
    Quaternion savedOrientation;
    Vector3 torque;
    Vector3 angularVelocity;
    Vector3 savedAngularVelocity;
    Matrix4 inertia;
    Matrix4 inverseInertia;
    Matrix4 worldInverseInertia;
    Vector3 displacement;
    float reach = 0;
    float restitution = 0;
    int32_t contactFlags = 0;
    float mass = 0;
    int32_t shapeType = ShapeNone;
    Vector3 boxAxes[3];
    float halfExtents[3] = {0, 0, 0};
    float boundingRadius = 0;
    int32_t restCounter = 0;

    void makeBox() { shapeType = ShapeBox; }
    // k is 1, 2 or 3; any other k is ignored.
    void setBoxAxis(int k, float halfExtent, float x, float y, float z);
    void setMass(float m) { mass = m; }
    void setRestitution(float e) { restitution = e; }
    // Stops the body; position, orientation and rest state stay.
    void resetMotion();
    void updateMassProperties();
    Matrix4 worldMatrix() const;
    Matrix4 rotationMatrix() const;
    // Turns the body by c about z, then b about y, then a about x
    // (degrees, each negated).
    void setOrientationAngles(float a, float b, float c);
};
