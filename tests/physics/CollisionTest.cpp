/*
 * Exercises contact generation for dice of half extent 0.005, against planes and against each
 * other, and the broad phase that marks pairs. The contact functions append to the world's contact
 * buffer, where the tests read points, normals and depths back. Nothing empties that buffer
 * between queries except the tests themselves.
 */
#include "TestBodies.h"

#include "physics/Collision.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct CollisionTest : ::testing::Test {
    std::unique_ptr<PhysicsWorld> world = std::make_unique<PhysicsWorld>();
    RigidBody a, b;

    // Clearing the count keeps contacts of an earlier query out of the result; the entries stay in
    // the buffer for the caller to inspect.
    int boxBoxCount(const RigidBody& first, const RigidBody& second) {
        world->contacts.count = 0;
        boxBoxContacts(*world, first, second);
        return world->contacts.count;
    }
};

struct PlaneCase {
    const char* name;
    float centreY;
    int expectedContacts;
    float expectedDepth;
};

TEST_F(CollisionTest, BoxPlaneContactCounts) {
    world->addPlane(0, 1, 0, -0.002f, 0.5f, 0.7f);
    // The plane lies at y = 0.002, so a centre at 0.007 puts the bottom corners at distance 0,
    // which is not a contact. At -0.01 the corners lie at two depths, 0.007 and 0.017; an
    // expectedDepth of 0 leaves the depth unchecked.
    const PlaneCase cases[] = {
        {"resting exactly on the plane", 0.007f, 0, 0},
        {"slightly below", 0.0069f, 4, 0.0001f},
        {"entirely below", -0.01f, 8, 0},
        {"far above", 0.5f, 0, 0},
    };
    for (const PlaneCase& c : cases) {
        SCOPED_TRACE(c.name);
        makeDie(a, {0.01f, c.centreY, -0.02f});
        world->contacts.count = 0;
        bool below = boxPlaneContacts(*world, a, 0);
        ASSERT_EQ(world->contacts.count, c.expectedContacts);
        EXPECT_EQ(below, c.expectedContacts > 0);
        for (int k = 0; k < world->contacts.count; ++k) {
            EXPECT_EQ(world->contacts.kind[k], ContactPlane);
            EXPECT_EQ(world->contacts.other[k], 0);
            EXPECT_EQ(world->contacts.normal[k].y, 1.0f);
            if (c.expectedDepth > 0) {
                EXPECT_NEAR(world->contacts.depth[k], c.expectedDepth, 1e-6f);
            }
        }
    }
}

TEST_F(CollisionTest, StackedBoxesTouchWhereTheCentreAxesCrossTheFacingFaces) {
    makeDie(a, {0, 0.009f, 0});
    makeDie(b, {0, 0, 0});
    a.index = 0;
    b.index = 1;
    ASSERT_EQ(boxBoxCount(a, b), 2);
    const ContactBuffer& contacts = world->contacts;
    EXPECT_NEAR(contacts.point[0].y, 0.005f, 1e-6f); // a's axis through b's top face
    EXPECT_NEAR(contacts.point[1].y, 0.004f, 1e-6f); // b's axis through a's bottom face
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(contacts.kind[k], ContactBody);
        EXPECT_EQ(contacts.other[k], 1);
        EXPECT_NEAR(contacts.normal[k].y, 1.0f, 1e-6f);
        EXPECT_NEAR(contacts.point[k].x, 0.0f, 1e-6f);
    }

    // The normal points from the second box towards the first, so swapping the arguments reverses
    // it.
    ASSERT_EQ(boxBoxCount(b, a), 2);
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(contacts.normal[k].y, -1.0f, 1e-6f);
        EXPECT_EQ(contacts.other[k], 0);
    }
}

TEST_F(CollisionTest, BoxesApartFindNoContacts) {
    // Beyond the two bounding radii, whatever the broad phase said.
    makeDie(a, {0, 0, 0});
    // Two bounding radii are 2 * 0.00866 = 0.01732, just short of this distance.
    makeDie(b, {0.0174f, 0, 0});
    EXPECT_EQ(boxBoxCount(a, b), 0);
    // Inside the bounding spheres but separated along x.
    makeDie(b, {0.0101f, 0.001f, 0});
    EXPECT_EQ(boxBoxCount(a, b), 0);
    // Turned 45 degrees about y, b's corner still stops short of a's face.
    b.setOrientationAngles(0, 45, 0);
    // The turned box reaches 0.005 * sqrt(2) = 0.00707 along x, so contact needs a distance under
    // 0.01207: 0.0125 is clear, 0.0115 overlaps.
    b.position = {0.0125f, 0.002f, 0};
    EXPECT_EQ(boxBoxCount(a, b), 0);
    b.position = {0.0115f, 0.002f, 0};
    EXPECT_GT(boxBoxCount(a, b), 0);
}

TEST_F(CollisionTest, OnlyBoxesCollide) {
    world->addPlane(0, 1, 0, 0, 0, 0);
    makeDie(a, {0, 0, 0});
    makeDie(b, {0, 0.009f, 0});
    b.shapeType = ShapeNone;
    world->contacts.count = 0;
    EXPECT_FALSE(bodyPairTest(*world, a, b));
    EXPECT_FALSE(boxPlaneContacts(*world, b, 0));
    EXPECT_EQ(world->contacts.count, 0);
}

TEST_F(CollisionTest, BroadPhaseMarksPairsThatMayMeetWithinTheFrame) {
    RigidBody c;
    makeDie(a, {0, 0, 0});
    makeDie(b, {0.03f, 0, 0});
    makeDie(c, {0.1f, 0, 0});
    b.velocity = {-1, 0, 0}; // reaches a within the frame
    world->addBody(a);
    world->addBody(b);
    world->addBody(c);
    // In this time b moves 0.02 and ends 0.01 from a, within the combined radii of 0.0173; c stays
    // at least 0.07 from both.
    world->setFrameTime(0.02f);
    broadPhase(*world);
    EXPECT_TRUE(world->nearPair(0, 0));
    EXPECT_TRUE(world->nearPair(2, 2));
    EXPECT_TRUE(world->nearPair(0, 1));
    EXPECT_TRUE(world->nearPair(1, 0));
    EXPECT_FALSE(world->nearPair(0, 2));
    EXPECT_FALSE(world->nearPair(1, 2));
    EXPECT_NEAR(b.predictedPosition.x, 0.01f, 1e-6f);
}

TEST_F(CollisionTest, AFullContactBufferIsNeverOverrun) {
    world->addPlane(0, 1, 0, 0, 0, 0);
    makeDie(a, {0, -0.1f, 0});
    // Eight corners lie below the plane but three slots are left; the surplus is dropped and the
    // call still reports contact.
    world->contacts.count = kMaxContacts - 3;
    EXPECT_TRUE(boxPlaneContacts(*world, a, 0));
    EXPECT_EQ(world->contacts.count, kMaxContacts);
}

} // namespace
