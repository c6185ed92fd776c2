#pragma once

#include "engine/math/Vector.h"

#include <cstdint>

enum ContactKind : int32_t { ContactPlane = 1, ContactBody = 2 };

constexpr int kMaxContacts = 4096;

// The contacts of one body at a time, refilled for every body and sub-step.
struct ContactBuffer {
    float depth[kMaxContacts];
    Vector3 normal[kMaxContacts];
    Vector3 point[kMaxContacts];
    int32_t kind[kMaxContacts];
    int32_t other[kMaxContacts];
    int32_t count = 0;

    // Appends a contact; a full buffer drops it and returns false.
    bool append(float contactDepth, Vector3 contactNormal, Vector3 contactPoint,
                ContactKind contactKind, int32_t otherIndex) {
        if (count >= kMaxContacts)
            return false;
        depth[count] = contactDepth;
        normal[count] = contactNormal;
        point[count] = contactPoint;
        kind[count] = contactKind;
        other[count] = otherIndex;
        ++count;
        return true;
    }
};
