#pragma once

#include "physics/PhysicsWorld.h"

// Marks in nearPairs the pairs of bodies that may touch within frameTime.
void broadPhase(PhysicsWorld& world);
// Appends the contacts of body k with body i when both are boxes.
bool bodyPairTest(PhysicsWorld& world, const RigidBody& k, const RigidBody& i);
// Appends every crossing of one box's edges and centre axes with the other
// box's faces; normals point from b towards a.
bool boxBoxContacts(PhysicsWorld& world, const RigidBody& a, const RigidBody& b);
// Appends one contact per corner of the box below the plane.
bool boxPlaneContacts(PhysicsWorld& world, const RigidBody& body, int plane);
