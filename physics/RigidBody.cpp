/*
 * Holds a box's setup and turns its pose into matrices. The bounding radius and inertia are
 * derived values, so updateMassProperties has to run again after a change of mass, half extents or
 * shape type, before the world steps.
 */
#include "physics/RigidBody.h"

#include "physics/QuaternionProduct.h"

#include <cmath>

void RigidBody::setBoxAxis(int k, float halfExtent, float x, float y, float z) {
    if (k < 1 || k > 3)
        return;
    boxAxes[k - 1] = normalized({x, y, z});
    halfExtents[k - 1] = halfExtent;
}

void RigidBody::resetMotion() {
    velocity = {};
    angularVelocity = {};
    force = {};
    torque = {};
    savedOrientation.identity();
}

void RigidBody::updateMassProperties() {
    if (shapeType == ShapeBox) {
        float h1 = halfExtents[0], h2 = halfExtents[1], h3 = halfExtents[2];
        // Half extents 1, 2 and 2 give a radius of 3, the distance from centre to corner. With
        // mass 12 the first inertia entry is 12 * (16 + 16) / 12 = 32.
        boundingRadius = std::sqrt(h1 * h1 + h2 * h2 + h3 * h3);
        float sx = 2 * h1, sy = 2 * h2, sz = 2 * h3;
        const float oneTwelfth = 0.083333336f;
        inertia.identity();
        inertia.m[0][0] = mass * (sy * sy + sz * sz) * oneTwelfth;
        inertia.m[1][1] = mass * (sx * sx + sz * sz) * oneTwelfth;
        inertia.m[2][2] = mass * (sx * sx + sy * sy) * oneTwelfth;
    }
    // A body that is not a box gets the inverse of whatever inertia it already holds.
    inverseInertia.inverseOf(inertia);
}

Matrix4 RigidBody::worldMatrix() const {
    Matrix4 m;
    m.rotateQuaternion(orientation);
    m.translate(position.x, position.y, position.z);
    return m;
}

Matrix4 RigidBody::rotationMatrix() const {
    Matrix4 m;
    m.rotateQuaternion(orientation);
    return m;
}

void RigidBody::setOrientationAngles(float a, float b, float c) {
    const float negativeDegreesToRadians = -0.017453292f;
    Quaternion qx, qy, qz;
    qx.fromAxisAngle({1, 0, 0}, a * negativeDegreesToRadians);
    qy.fromAxisAngle({0, 1, 0}, b * negativeDegreesToRadians);
    qz.fromAxisAngle({0, 0, 1}, c * negativeDegreesToRadians);
    orientation.identity();
    // Quaternion products do not commute, so changing the order of these three lines gives another
    // orientation.
    orientation = hamiltonProduct(orientation, qz);
    orientation = hamiltonProduct(orientation, qy);
    orientation = hamiltonProduct(orientation, qx);
}
