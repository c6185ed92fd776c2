#pragma once

#include "engine/math/Quaternion.h"

// Hamilton product p (x) q: the rotation q followed by p.
inline Quaternion hamiltonProduct(const Quaternion& p, const Quaternion& q) {
    Quaternion r;
    r.w = p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z;
    r.x = p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y;
    r.y = p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x;
    r.z = p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w;
    return r;
}

// q + scale * ((0, w) (x) q): one explicit integration step of an
// orientation under the angular velocity w, not yet normalised.
inline Quaternion advancedOrientation(const Quaternion& q, Vector3 w, float scale) {
    Quaternion spin;
    spin.w = 0;
    spin.x = w.x;
    spin.y = w.y;
    spin.z = w.z;
    Quaternion rate = hamiltonProduct(spin, q);
    Quaternion r;
    r.w = q.w + scale * rate.w;
    r.x = q.x + scale * rate.x;
    r.y = q.y + scale * rate.y;
    r.z = q.z + scale * rate.z;
    return r;
}
