#pragma once

#include "physics/PhysicsWorld.h"

// A die as the game configures it: a unit-axis box of half extent 0.005,
// mass 1 and restitution 1, at the given centre.
inline void makeDie(RigidBody& body, Vector3 position) {
    body = RigidBody{};
    body.makeBox();
    body.setBoxAxis(1, 0.005f, 1, 0, 0);
    body.setBoxAxis(2, 0.005f, 0, 1, 0);
    body.setBoxAxis(3, 0.005f, 0, 0, 1);
    body.setMass(1.0f);
    body.setRestitution(1.0f);
    body.position = position;
    body.updateMassProperties();
}

// The throw's world: the table plane, falling dice, three sub-steps.
inline void setUpTable(PhysicsWorld& world) {
    world.removeAll();
    world.addPlane(0, 1, 0, -0.002f, 0.5f, 0.7f);
    world.setGravity(-9.8f);
    world.setSubSteps(3);
    world.setPairSeparation(true);
    world.setRestSteps(1);
}

inline bool isFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
