/*
 * Finds a unit vector perpendicular to a direction by removing from a fixed reference its part
 * along that direction.
 */
#include "engine/math/Vector.h"

void Vector3::perpendicularTo(Vector3 direction, bool takeCross) {
    Vector3 d = normalized(direction);
    Vector3 reference{0, -1, 0};
    // A nearly parallel reference would leave almost nothing to normalize.
    if (std::fabs(dot(reference, d)) > 0.999f)
        reference = {0, 0, -1};
    Vector3 u = normalized(reference - d * dot(reference, d));
    *this = takeCross ? normalized(cross(d, u)) : u;
}
