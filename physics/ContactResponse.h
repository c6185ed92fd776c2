#pragma once

#include "physics/PhysicsWorld.h"

// Turns the contacts of body k with the other bodies, then with the planes,
// into forces and torques for the next sub-step of length dt, and removes
// from k's displacement what runs into a contact.
void bodyContacts(PhysicsWorld& world, RigidBody& k, float dt);
void planeContacts(PhysicsWorld& world, RigidBody& k, float dt);
