#pragma once

#include <cmath>

struct Vector2 {
    float u = 0, v = 0;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;

    Vector3() = default;
    Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    void set(float x_, float y_, float z_) {
        x = x_;
        y = y_;
        z = z_;
    }
    float lengthSquared() const { return x * x + y * y + z * z; }
    float length() const { return std::sqrt(lengthSquared()); }
    // A zero vector has no direction and stays as it is.
    void normalize() {
        float l = length();
        if (l > 0) {
            x /= l;
            y /= l;
            z /= l;
        }
    }
    // Sets this to a unit vector perpendicular to direction; with takeCross,
    // to the third axis of that pair (direction x perpendicular).
    void perpendicularTo(Vector3 direction, bool takeCross);

    Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
};

inline float dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline Vector3 cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The up reference of a view with no camera of its own.
inline const Vector3 kDefaultCameraReference{0, -1, 0};

inline Vector3 normalized(Vector3 v) {
    v.normalize();
    return v;
}
