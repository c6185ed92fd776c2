#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

// Row-major, row vectors: a point is v * M and the translation lies in the
// fourth row. Appending operations replace M by M * R. Angles in degrees.
struct Matrix4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    void identity() { *this = Matrix4{}; }
    void set(const float values[16]);
    void transposeOf(Matrix4 a);
    void rotateAxis(float x, float y, float z, float degrees);
    void rotateEuler(float a, float b, float c);
    void translate(float x, float y, float z);
    void scale(float x, float y, float z);
    void rotateQuaternion(const Quaternion& q);
    // A view from eye along direction. The camera's up direction is taken
    // from reference (made perpendicular to direction), then rolled.
    void lookAlong(Vector3 eye, Vector3 direction, float rollDegrees, Vector3 reference);
    // Gauss-Jordan inverse. A singular matrix yields the identity.
    void inverseOf(Matrix4 a);

    Matrix4 operator*(const Matrix4& b) const;
    const float* data() const { return &m[0][0]; }
};

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.2957795f;

// Transforms a point (w = 1) or a direction (w = 0) as a row vector.
Vector3 transformPoint(Vector3 v, const Matrix4& m);
Vector3 transformDirection(Vector3 v, const Matrix4& m);

// General 4x4 inverse by cofactors; returns false and leaves out untouched
// for a singular matrix.
bool matrixInverse(Matrix4& out, const Matrix4& a);
// Left-handed projections mapping depth to 0..1.
Matrix4 perspectiveFovLH(float fovYRadians, float aspect, float zNear, float zFar);
Matrix4 orthographicLH(float width, float height, float zNear, float zFar);
