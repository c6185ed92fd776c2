#include "TestBodies.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

struct WorldStepTest : ::testing::Test {
    std::unique_ptr<PhysicsWorld> world = std::make_unique<PhysicsWorld>();
    RigidBody die;
};

TEST_F(WorldStepTest, RestTestWithPositiveGravity) {
    makeDie(die, {0, 1, 0});
    world->addBody(die);
    world->setGravity(9.81f);
    world->setSubSteps(1);
    world->setFrameTime(0.1f);

    // Without a rest allowance a slow, lightly pushed body is not integrated.
    die.velocity = {0.05f, 0, 0};
    world->step();
    EXPECT_EQ(die.position.x, 0.0f);
    EXPECT_TRUE(die.asleep);

    // With one allowed step it moves once more, then rests.
    world->setRestSteps(1);
    die.asleep = false;
    die.restCounter = 1;
    die.force = {};
    world->step();
    EXPECT_NEAR(die.position.x, 0.005f, 1e-7f);
    EXPECT_EQ(die.restCounter, 0);
    EXPECT_FALSE(die.asleep);

    die.force = {};
    world->step();
    EXPECT_NEAR(die.position.x, 0.005f, 1e-7f);
    EXPECT_TRUE(die.asleep);

    // A fast asleep body stays frozen and keeps its force.
    die.velocity = {5, 0, 0};
    die.force = {1, 2, 3};
    world->step();
    EXPECT_NEAR(die.position.x, 0.005f, 1e-7f);
    EXPECT_EQ(die.force.y, 2.0f);
}

TEST_F(WorldStepTest, FallingBodiesAreAlwaysIntegrated) {
    makeDie(die, {0, 1, 0});
    world->addBody(die);
    world->setGravity(-9.8f);
    world->setSubSteps(2);
    world->setFrameTime(0.1f);
    world->step();
    EXPECT_FALSE(die.asleep);
    // Position first, then velocity, and gravity only enters the force
    // accumulator after the first integration: two sub-steps of 0.05 leave
    // the body where it was with one sub-step's worth of speed.
    EXPECT_NEAR(die.velocity.y, -0.49f, 1e-5f);
    EXPECT_EQ(die.position.y, 1.0f);
}

TEST_F(WorldStepTest, FrameTimeThatIsNotAPositiveNumberChangesNothing) {
    setUpTable(*world);
    makeDie(die, {0, 0.0065f, 0}); // sunk into the table while falling
    die.velocity = {0.1f, -1, 0};
    die.angularVelocity = {3, 0, 1};
    world->addBody(die);
    for (float frameTime : {0.0f, -0.0032f, std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(frameTime);
        world->setFrameTime(frameTime);
        world->step();
        EXPECT_TRUE(isFinite(die.force));
        EXPECT_TRUE(isFinite(die.torque));
        EXPECT_EQ(die.position.y, 0.0065f);
        EXPECT_EQ(die.velocity.y, -1.0f);
    }
    world->setFrameTime(0.0032f);
    world->step();
    EXPECT_TRUE(isFinite(die.velocity));
    EXPECT_GT(die.position.y, 0.0065f); // lifted out of the table
}

TEST_F(WorldStepTest, ZeroSubStepsRunOnlyTheBroadPhase) {
    makeDie(die, {0, 1, 0});
    die.velocity = {0, -1, 0};
    world->addBody(die);
    world->setFrameTime(0.5f);
    world->step();
    EXPECT_EQ(die.position.y, 1.0f);
    EXPECT_EQ(die.predictedPosition.y, 0.5f);
}

TEST_F(WorldStepTest, DieDroppedFlatComesToRestFlat) {
    setUpTable(*world);
    makeDie(die, {0, 0.03f, 0});
    world->addBody(die);
    world->setFrameTime(16 * 0.0002f);
    for (int frame = 0; frame < 300; ++frame)
        world->step();
    EXPECT_NEAR(die.position.y, 0.007f, 0.0003f);
    EXPECT_LT(die.velocity.length(), 0.05f);
    EXPECT_NEAR(die.position.x, 0.0f, 1e-4f);
    Vector3 up = transformDirection({0, 1, 0}, die.rotationMatrix());
    EXPECT_GT(up.y, 0.999f);
}

// Friction at the table and at a neighbour's face brakes a die sliding flat
// on the table; it never speeds it up.
TEST_F(WorldStepTest, SlidingDiceSlowDown) {
    struct Case {
        const char* name;
        bool neighbour;
        Vector3 velocity;
    };
    const Case cases[] = {
        {"alone, along x", false, {0.3f, 0, 0}},
        {"alone, diagonally", false, {-0.2f, 0, 0.2f}},
        {"along a resting neighbour's face", true, {0, 0, 0.3f}},
        {"along a resting neighbour's face, backwards", true, {0, 0, -0.3f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RigidBody neighbour;
        setUpTable(*world);
        makeDie(die, {0, 0.007f, 0});
        die.velocity = c.velocity;
        world->addBody(die);
        if (c.neighbour) {
            makeDie(neighbour, {0.0099f, 0.007f, 0});
            world->addBody(neighbour);
        }
        world->setFrameTime(16 * 0.0002f);
        float speed = c.velocity.length();
        for (int frame = 0; frame < 3; ++frame) {
            world->step();
            Vector3 slide = {die.velocity.x, 0, die.velocity.z};
            EXPECT_LE(slide.length(), speed) << "frame " << frame;
            EXPECT_GT(dot(slide, c.velocity), 0.0f) << "frame " << frame;
            speed = slide.length();
        }
        EXPECT_LT(speed, c.velocity.length());
    }
}

// A box pushed into a neighbour loses the part of its translation that runs
// into the contact; below speed 0.6 it keeps k / (k + 3) of it back,
// k = (1 - speed)^2, and its spin of the sub-step is scaled by the same
// share. The impulses then part the two boxes.
TEST_F(WorldStepTest, ASlowBoxKeepsAShareOfItsBlockedTranslation) {
    struct Case {
        float speed, share;
    };
    const Case cases[] = {{0.3f, 0.49f / 3.49f}, {0.5f, 0.25f / 3.25f}, {0.7f, 0}};
    constexpr float kDt = 0.01f;
    constexpr float kSpin = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        RigidBody neighbour;
        world->removeAll();
        world->setGravity(0);
        world->setSubSteps(1);
        world->setFrameTime(kDt);
        makeDie(die, {0, 0, 0});
        die.velocity = {c.speed, 0, 0};
        die.angularVelocity = {kSpin, 0, 0}; // about the contact normal
        makeDie(neighbour, {0.0099f, 0, 0});
        world->addBody(die);
        world->addBody(neighbour);
        world->step();
        EXPECT_NEAR(die.position.x, c.speed * kDt * c.share, 1e-6f);
        const Quaternion& q = die.orientation;
        EXPECT_NEAR(q.x / q.w, 0.5f * kSpin * kDt * c.share, 1e-5f);
        EXPECT_EQ(neighbour.position.x, 0.0099f);

        world->step();
        EXPECT_LT(die.velocity.x, c.speed);
        EXPECT_GT(neighbour.velocity.x, 0.0f);
        EXPECT_NEAR(neighbour.velocity.y, 0.0f, 1e-6f);
    }
}

TEST_F(WorldStepTest, OverlappingBoxesArePushedApart) {
    RigidBody lower;
    setUpTable(*world);
    world->setGravity(0);
    makeDie(lower, {0, 0.007f, 0});
    makeDie(die, {0, 0.0155f, 0}); // 0.0015 into the lower die
    world->addBody(lower);
    world->addBody(die);
    world->setFrameTime(0.0001f);
    float gapBefore = die.position.y - lower.position.y;
    world->step();
    EXPECT_GT(die.position.y - lower.position.y, gapBefore);
    EXPECT_NE(die.contactFlags & 2, 0);
}

TEST_F(WorldStepTest, AFrozenBoxWokenByAContactMovesAgain) {
    RigidBody sleeper;
    world->setGravity(0);
    world->setSubSteps(1);
    world->setRestSteps(1);
    world->setFrameTime(0.001f);
    makeDie(sleeper, {0, 0, 0});
    makeDie(die, {0, 0.0095f, 0}); // resting on the sleeper, slightly sunk
    die.velocity = {0, -0.5f, 0};
    sleeper.asleep = true;
    world->addBody(sleeper);
    world->addBody(die);
    world->step();
    EXPECT_FALSE(sleeper.asleep);
    float pushedForce = sleeper.force.y;
    EXPECT_LT(pushedForce, 0.0f); // it collected the falling box's contacts
    world->step();
    EXPECT_LT(sleeper.velocity.y, 0.0f);
}

} // namespace
