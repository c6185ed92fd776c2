#pragma once

#include "engine/math/Quaternion.h"
#include "physics/ContactBuffer.h"
#include "physics/RigidBody.h"

#include <cstdint>

constexpr int kMaxBodies = 64;
constexpr int kMaxPlanes = 16;

// Rigid boxes on static planes. Every array is inline so that a step never
// allocates; the bodies belong to their owners and are only referred to.
struct PhysicsWorld {
    // Bit j * 64 + i set: bodies i and j may touch during this frame.
    uint8_t nearPairs[kMaxBodies * kMaxBodies / 8] = {};
    RigidBody* bodies[kMaxBodies] = {};
    Vector3 velocitySnapshot[kMaxBodies];
    int32_t bodyCount = 0;
    Plane planes[kMaxPlanes];
    int32_t planeCount = 0;
    float planeRestitution[kMaxPlanes] = {};
    float planeFriction[kMaxPlanes] = {};
    float gravity = 9.81f;
    float frameTime = 1.0f;
    int32_t subSteps = 0;
    bool pairSeparation = false;
    ContactBuffer contacts;
    int32_t restSteps = 0;

    void removeAll() {
        bodyCount = 0;
        planeCount = 0;
    }
    void removePlanes() { planeCount = 0; }
    // Normalises the plane; its positive side is free space. Returns false
    // and stores nothing when all 16 slots are taken.
    bool addPlane(float a, float b, float c, float d, float restitution, float friction);
    // Returns the body, or nullptr when all 64 slots are taken.
    RigidBody* addBody(RigidBody& body);
    void setGravity(float g) { gravity = g; }
    void setFrameTime(float t) { frameTime = t; }
    void setSubSteps(int n) { subSteps = n; }
    void setPairSeparation(bool on) { pairSeparation = on; }
    void setRestSteps(int n) { restSteps = n; }
    // resetMotion and updateMassProperties on every body.
    void resetBodies();
    // Advances the world by frameTime in subSteps equal sub-steps.
    void step();

    bool nearPair(int i, int j) const {
        int bit = j * kMaxBodies + i;
        return (nearPairs[bit / 8] >> (bit % 8)) & 1;
    }
    void markNearPair(int i, int j) {
        int bit = j * kMaxBodies + i;
        nearPairs[bit / 8] = uint8_t(nearPairs[bit / 8] | (1u << (bit % 8)));
    }
};
