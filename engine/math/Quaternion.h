#pragma once

#include "engine/math/Vector.h"

// Stored w first; angles in radians.
struct Quaternion {
    float w = 1, x = 0, y = 0, z = 0;

    void identity() { *this = Quaternion{}; }
    void fromAxisAngle(Vector3 axis, float radians) {
        axis.normalize();
        float s = std::sin(radians / 2);
        w = std::cos(radians / 2);
        x = s * axis.x;
        y = s * axis.y;
        z = s * axis.z;
    }
    // A zero quaternion has no rotation to keep and stays as it is.
    void normalize() {
        float l = std::sqrt(w * w + x * x + y * y + z * z);
        if (l > 0) {
            w /= l;
            x /= l;
            y /= l;
            z /= l;
        }
    }
};

struct Plane {
    float a = 0, b = 0, c = 0, d = 0;

    // A plane with a zero normal is left as it is.
    void normalize() {
        float l = std::sqrt(a * a + b * b + c * c);
        if (l > 0) {
            a /= l;
            b /= l;
            c /= l;
            d /= l;
        }
    }
    float distance(float x, float y, float z) const { return a * x + b * y + c * z + d; }
};
