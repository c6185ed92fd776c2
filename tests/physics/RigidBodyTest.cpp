/*
 * Checks the set-up side of the physics code: mass properties, box axes and orientation of a body,
 * then the fixed-size tables of planes, bodies and contacts in the world. The world refers to
 * bodies by pointer and numbers them by slot, so the bodies have to outlive their use in it.
 */
#include "TestBodies.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(RigidBodyTest, DieMassPropertiesMatchItsBox) {
    RigidBody die;
    makeDie(die, {});
    // The radius is the half diagonal, 0.005 * sqrt(3). With sides of 0.01 and mass 1 the inertia
    // per axis is (0.01^2 + 0.01^2) / 12 = 1.66667e-5, its inverse 60000.
    EXPECT_NEAR(die.boundingRadius, 0.0086603f, 1e-7f);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(die.inertia.m[axis][axis], 0.0000166667f, 1e-10f);
        EXPECT_NEAR(die.inverseInertia.m[axis][axis], 60000.0f, 1.0f);
    }
    EXPECT_EQ(die.inertia.m[0][1], 0.0f);
    EXPECT_EQ(die.inertia.m[3][3], 1.0f);
}

TEST(RigidBodyTest, BoxAxesAreNormalisedAndAZeroAxisStaysZero) {
    RigidBody body;
    // Axis numbers count from 1. The vector (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8); a
    // zero vector cannot be scaled to length 1, yet its half extent is stored. Number 4 is out of
    // range and must not spill onto axis 3.
    body.setBoxAxis(1, 0.5f, 3, 0, 4);
    body.setBoxAxis(2, 0.25f, 0, 0, 0);
    body.setBoxAxis(4, 9.0f, 1, 1, 1);
    EXPECT_FLOAT_EQ(body.boxAxes[0].x, 0.6f);
    EXPECT_FLOAT_EQ(body.boxAxes[0].z, 0.8f);
    EXPECT_EQ(body.boxAxes[1].lengthSquared(), 0.0f);
    EXPECT_EQ(body.halfExtents[1], 0.25f);
    EXPECT_EQ(body.halfExtents[2], 0.0f);
}

TEST(RigidBodyTest, ResetMotionStopsTheBodyWhereItIs) {
    RigidBody body;
    body.position = {1, 2, 3};
    body.setOrientationAngles(90, 0, 0);
    body.velocity = {1, 1, 1};
    body.angularVelocity = {2, 2, 2};
    body.force = {3, 3, 3};
    body.torque = {4, 4, 4};
    body.restCounter = 7;
    Quaternion before = body.orientation;
    body.resetMotion();
    EXPECT_EQ(body.position.y, 2.0f);
    EXPECT_EQ(body.orientation.x, before.x);
    EXPECT_EQ(body.velocity.lengthSquared() + body.angularVelocity.lengthSquared() +
                  body.force.lengthSquared() + body.torque.lengthSquared(),
              0.0f);
    // The saved orientation does not take over the current 90 degree turn, whose w is about 0.707.
    EXPECT_EQ(body.savedOrientation.w, 1.0f);
    EXPECT_EQ(body.restCounter, 7);
}

TEST(RigidBodyTest, OrientationAnglesTurnAboutTheNegatedAxes) {
    RigidBody body;
    body.setOrientationAngles(0, 0, 0);
    EXPECT_EQ(body.orientation.w, 1.0f);
    EXPECT_EQ(body.orientation.x, 0.0f);

    // Half of 180 degrees gives w = cos 90 = 0, and the negated axis gives x = -sin 90 = -1.
    body.setOrientationAngles(180, 0, 0);
    EXPECT_NEAR(body.orientation.w, 0.0f, 1e-6f);
    EXPECT_NEAR(body.orientation.x, -1.0f, 1e-6f);

    // (0, 0, -90) turns the body's x axis to world up.
    body.setOrientationAngles(0, 0, -90);
    Vector3 x = transformDirection({1, 0, 0}, body.rotationMatrix());
    EXPECT_NEAR(x.y, 1.0f, 1e-6f);
}

TEST(RigidBodyTest, WorldMatrixRotatesThenTranslates) {
    RigidBody body;
    body.setOrientationAngles(0, 0, -90);
    body.position = {1, 2, 3};
    // Rotation takes (1, 0, 0) to (0, 1, 0) and the position makes it (1, 3, 3); translating first
    // would end at (-2, 2, 3).
    Vector3 p = transformPoint({1, 0, 0}, body.worldMatrix());
    EXPECT_NEAR(p.x, 1.0f, 1e-6f);
    EXPECT_NEAR(p.y, 3.0f, 1e-6f);
    EXPECT_NEAR(p.z, 3.0f, 1e-6f);
}

TEST(PhysicsWorldTest, AddPlaneNormalisesAndStoresItsCoefficients) {
    auto world = std::make_unique<PhysicsWorld>();
    // The whole equation is divided by the normal's length 2, so d halves too and the plane stays
    // at y = 0.002.
    ASSERT_TRUE(world->addPlane(0, 2, 0, -0.004f, 0.5f, 0.7f));
    EXPECT_EQ(world->planeCount, 1);
    EXPECT_FLOAT_EQ(world->planes[0].b, 1.0f);
    EXPECT_FLOAT_EQ(world->planes[0].d, -0.002f);
    EXPECT_EQ(world->planeRestitution[0], 0.5f);
    EXPECT_EQ(world->planeFriction[0], 0.7f);
}

TEST(PhysicsWorldTest, CapacitiesAreRefusedBeyondTheirLimits) {
    auto world = std::make_unique<PhysicsWorld>();
    for (int p = 0; p < kMaxPlanes; ++p)
        ASSERT_TRUE(world->addPlane(0, 1, 0, float(p), 0, 0));
    EXPECT_FALSE(world->addPlane(0, 1, 0, 99, 0, 0));
    EXPECT_EQ(world->planeCount, kMaxPlanes);

    std::unique_ptr<RigidBody[]> bodies(new RigidBody[kMaxBodies + 1]);
    for (int b = 0; b < kMaxBodies; ++b)
        ASSERT_EQ(world->addBody(bodies[b]), &bodies[b]);
    // A marker value, to show that a refused body does not get an index.
    bodies[kMaxBodies].index = -5;
    EXPECT_EQ(world->addBody(bodies[kMaxBodies]), nullptr);
    EXPECT_EQ(world->bodyCount, kMaxBodies);
    EXPECT_EQ(bodies[kMaxBodies].index, -5);
}

TEST(PhysicsWorldTest, RemoveAllKeepsIndicesAndRestartsTheTable) {
    auto world = std::make_unique<PhysicsWorld>();
    RigidBody a, b, c;
    world->addBody(a);
    world->addBody(b);
    world->addPlane(0, 1, 0, 0, 0, 0);
    // Only the tables are emptied: b keeps a stale index while c takes slot 0 again.
    world->removeAll();
    EXPECT_EQ(world->planeCount, 0);
    EXPECT_EQ(b.index, 1);
    world->addBody(c);
    EXPECT_EQ(c.index, 0);
    EXPECT_EQ(world->bodies[0], &c);
}

TEST(PhysicsWorldTest, ContactBufferDropsContactsBeyondItsCapacity) {
    auto world = std::make_unique<PhysicsWorld>();
    // One slot is left, so the first append fills it and the second must not overwrite its depth
    // of 1.
    world->contacts.count = kMaxContacts - 1;
    EXPECT_TRUE(world->contacts.append(1, {0, 1, 0}, {}, ContactPlane, 0));
    EXPECT_FALSE(world->contacts.append(2, {0, 1, 0}, {}, ContactPlane, 0));
    EXPECT_EQ(world->contacts.count, kMaxContacts);
    EXPECT_EQ(world->contacts.depth[kMaxContacts - 1], 1.0f);
}

} // namespace
