#include "TestBodies.h"

#include "physics/ContactResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr float kDt = 0.001f;
constexpr float kGravity = -9.8f;

// Contact response of one body at a time, on unrotated dice whose world
// inertia is set as the step would set it.
struct ContactResponseTest : ::testing::Test {
    std::unique_ptr<PhysicsWorld> world = std::make_unique<PhysicsWorld>();
    RigidBody a, b;

    ContactResponseTest() {
        world->setGravity(kGravity);
        world->setRestSteps(1);
    }

    void placeDie(RigidBody& die, Vector3 position, Vector3 velocity) {
        makeDie(die, position);
        die.velocity = velocity;
        die.worldInverseInertia = die.inverseInertia;
        die.force = {0, kGravity, 0};
    }

    // Both dice in the world, near each other, as the step leaves them
    // before their contacts are collected.
    void addPair() {
        world->addBody(a);
        world->addBody(b);
        world->markNearPair(0, 1);
        world->markNearPair(1, 0);
        world->velocitySnapshot[0] = a.velocity;
        world->velocitySnapshot[1] = b.velocity;
    }

    void addTable() { world->addPlane(0, 1, 0, -0.002f, 0.5f, 0.7f); }
};

Vector3 horizontal(Vector3 v) {
    return {v.x, 0, v.z};
}

TEST_F(ContactResponseTest, TableFrictionOpposesSliding) {
    struct Case {
        const char* name;
        Vector3 velocity;
    };
    // Resting contacts (no normal speed) and impacts while sliding.
    const Case cases[] = {
        {"resting, sliding along x", {0.3f, 0, 0}},
        {"resting, sliding along -z", {0, 0, -0.2f}},
        {"resting, sliding diagonally", {-0.1f, 0, 0.1f}},
        {"landing, sliding along x", {0.3f, -0.5f, 0}},
        {"landing, sliding along -z", {0, -0.5f, -0.2f}},
    };
    addTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        placeDie(a, {0, 0.0069f, 0}, c.velocity); // four corners 0.0001 deep
        world->removeAll();
        addTable();
        world->addBody(a);
        planeContacts(*world, a, kDt);
        Vector3 slide = normalized(horizontal(c.velocity));
        Vector3 friction = horizontal(a.force);
        EXPECT_LT(dot(friction, slide), 0.0f);
        EXPECT_LT(cross(friction, slide).length(), 1e-4f * friction.length());
        if (c.velocity.y == 0) {
            // Plane friction 0.7 times the support the contacts gave.
            float support = a.force.y - kGravity;
            EXPECT_GT(support, 0.0f);
            EXPECT_NEAR(friction.length(), 0.7f * support, 1e-4f);
        }
    }
}

TEST_F(ContactResponseTest, BodyFrictionOpposesSlidingAlongTheSharedFace) {
    struct Case {
        const char* name;
        Vector3 otherPosition, velocity, otherVelocity;
        float expectedSign; // of the friction along z on the first die
    };
    // The first die sits at the origin; dice overlap by 0.0001.
    const Case cases[] = {
        {"side by side, the die slides", {0.0099f, 0, 0}, {0, 0, 0.3f}, {}, -1},
        {"side by side, the die slides back", {-0.0099f, 0, 0}, {0, 0, -0.3f}, {}, 1},
        {"under another die, the die slides", {0, 0.0099f, 0}, {0, 0, 0.3f}, {}, -1},
        {"under another die, the top die slides", {0, 0.0099f, 0}, {}, {0, 0, 0.3f}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world->removeAll();
        placeDie(a, {0, 0, 0}, c.velocity);
        placeDie(b, c.otherPosition, c.otherVelocity);
        addPair();
        bodyContacts(*world, a, kDt);
        ASSERT_GT(world->contacts.count, 0);
        EXPECT_EQ(a.contactFlags, 2);
        EXPECT_GT(a.force.z * c.expectedSign, 0.0f);
        EXPECT_EQ(a.force.x, 0.0f);
    }
}

// However many corners or crossings a contact has, they share one impulse.
TEST_F(ContactResponseTest, ContactsOfABodyShareTheImpulse) {
    addTable();
    auto landingForce = [&](float centreY) {
        placeDie(a, {0, centreY, 0}, {0, -1, 0});
        a.force = {};
        world->contacts.count = 0;
        planeContacts(*world, a, kDt);
        return a.force;
    };
    Vector3 fourCorners = landingForce(0.0069f);
    Vector3 eightCorners = landingForce(-0.01f);
    EXPECT_EQ(world->contacts.count, 8);
    EXPECT_GT(fourCorners.y, 0.0f);
    EXPECT_NEAR(eightCorners.y, fourCorners.y, 1e-3f * fourCorners.y);
    EXPECT_NEAR(a.torque.length(), 0.0f, 1e-3f);

    // A die falling at 0.5 onto a die of restitution 0.5, centred, touches it
    // at two crossings. The impulse direction tilts to (0, 1.15, 0) for the
    // upper die and (0, 0.85, 0) for the lower, so the denominator is 2 and
    // each crossing takes j = 1.5 * 0.5 / 2 / 2 = 0.1875 along (0, 1.15, 0).
    world->removeAll();
    placeDie(a, {0, 0.009f, 0}, {0, -0.5f, 0});
    placeDie(b, {0, 0, 0}, {});
    b.setRestitution(0.5f);
    a.force = {};
    addPair();
    bodyContacts(*world, a, kDt);
    ASSERT_EQ(world->contacts.count, 2);
    EXPECT_NEAR(a.force.y * kDt, 2 * 0.1875f * 1.15f, 1e-5f);
    EXPECT_NEAR(a.force.x, 0.0f, 1e-3f);
}

TEST_F(ContactResponseTest, ADegenerateImpulseDenominatorAddsNoForce) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float mass, inverseInertia; // of every body
    };
    // Immovable bodies (infinite mass, no turning) give a plane contact a
    // denominator of 0 and a body contact one that is not a number (its
    // impulse tilt is infinity over infinity); a broken inertia gives both
    // one that is not a number.
    const Case cases[] = {{"immovable bodies", inf, 0}, {"broken inertia", 1, nan}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world->removeAll();
        placeDie(a, {0, 0.009f, 0}, {0, -0.5f, 0});
        placeDie(b, {0, 0, 0}, {});
        for (RigidBody* die : {&a, &b}) {
            die->mass = c.mass;
            die->worldInverseInertia = Matrix4{};
            for (int axis = 0; axis < 3; ++axis)
                die->worldInverseInertia.m[axis][axis] = c.inverseInertia;
        }
        addPair();
        bodyContacts(*world, a, kDt);
        EXPECT_TRUE(isFinite(a.force));
        EXPECT_EQ(a.force.y, kGravity);

        world->removeAll();
        addTable();
        a.position = {0, 0.0069f, 0};
        a.force = {0, kGravity, 0};
        world->addBody(a);
        planeContacts(*world, a, kDt);
        EXPECT_TRUE(isFinite(a.force));
        EXPECT_EQ(a.force.y, kGravity);
    }
}

} // namespace
