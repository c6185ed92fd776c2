/*
 * Appends planes and bodies to fixed tables and readies the bodies for a run, refusing entries
 * once a table is full.
 */
#include "physics/PhysicsWorld.h"

bool PhysicsWorld::addPlane(float a, float b, float c, float d, float restitution, float friction) {
    if (planeCount >= kMaxPlanes)
        return false;
    Plane& plane = planes[planeCount];
    plane.a = a;
    plane.b = b;
    plane.c = c;
    plane.d = d;
    plane.normalize();
    planeRestitution[planeCount] = restitution;
    planeFriction[planeCount] = friction;
    ++planeCount;
    return true;
}

RigidBody* PhysicsWorld::addBody(RigidBody& body) {
    if (bodyCount >= kMaxBodies)
        return nullptr;
    bodies[bodyCount] = &body;
    // The index must equal the slot, because near-pair bits, velocity snapshots and contact
    // partners are all looked up by it.
    body.index = bodyCount;
    ++bodyCount;
    return &body;
}

void PhysicsWorld::resetBodies() {
    for (int i = 0; i < bodyCount; ++i) {
        bodies[i]->resetMotion();
        bodies[i]->updateMassProperties();
    }
}
