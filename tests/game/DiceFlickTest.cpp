// A throw with the mouse: the velocity a pointer's motion gives the dice,
// the table's directions on the screen, and a flicked throw in a game.
#include "FlowFixture.h"

#include "engine/math/Matrix4.h"
#include "game/DiceFlick.h"

#include <cmath>

namespace {

struct Motion {
    const char* name;
    std::vector<std::array<float, 3>> points; // ms, x, y; the release at the last
    float releaseMs;
    Vector2 expected; // pixels per ms
};

TEST(PointerTrailTest, TheVelocityIsTheMotionOfTheLastSpanBeforeTheRelease) {
    const Motion motions[] = {
        {"a click", {{0, 400, 300}}, 0, {0, 0}},
        {"none, held a while", {{0, 400, 300}}, 500, {0, 0}},
        {"slow, straight up", {{0, 400, 300}, {200, 400, 260}}, 200, {0, -0.2f}},
        {"fast, straight up", {{0, 400, 300}, {50, 400, 200}, {100, 400, 100}}, 100, {0, -2}},
        {"fast, diagonal", {{0, 400, 300}, {100, 550, 150}}, 100, {1.5f, -1.5f}},
        {"only the last 100 ms count",
         {{0, 0, 0}, {400, 0, -400}, {500, 50, -400}},
         500,
         {0.5f, 0}},
        {"stopped before the release", {{0, 400, 300}, {100, 400, 100}}, 250, {0, 0}},
        {"stopping within the span", {{0, 400, 300}, {100, 400, 100}}, 150, {0, -1}},
    };
    for (const Motion& m : motions) {
        PointerTrail trail;
        trail.start(m.points[0][0], m.points[0][1], m.points[0][2]);
        for (size_t n = 1; n < m.points.size(); ++n)
            trail.moveTo(m.points[n][0], m.points[n][1], m.points[n][2]);
        Vector2 v = trail.velocityAt(m.releaseMs);
        EXPECT_NEAR(v.u, m.expected.u, 1e-4f) << m.name;
        EXPECT_NEAR(v.v, m.expected.v, 1e-4f) << m.name;
    }
}

// Far more points than a trail holds, a point a ms: the motion of the last
// span still reads right, whether the pointer kept going or had stopped.
TEST(PointerTrailTest, ALongDragKeepsItsLatestMotion) {
    PointerTrail going, stopped;
    going.start(0, 0, 0);
    stopped.start(0, 0, 0);
    for (int n = 1; n <= 1000; ++n) {
        going.moveTo(float(n), 0.5f * float(n), 0);
        stopped.moveTo(float(n), float(n < 900 ? n : 900), 0);
    }
    EXPECT_NEAR(going.velocityAt(1000).u, 0.5f, 1e-4f);
    PointerTrail dense; // more points in a span than a trail holds
    dense.start(0, 0, 0);
    for (int n = 1; n <= 10000; ++n)
        dense.moveTo(0.1f * float(n), 0.05f * float(n), 0);
    EXPECT_NEAR(dense.velocityAt(1000).u, 0.5f, 0.01f);
    EXPECT_NEAR(stopped.velocityAt(1000).u, 0, 1e-4f);
    EXPECT_EQ(PointerTrail().velocityAt(10).u, 0) << "no trail";
}

// Where a world direction shows in the view: +x is screen right, +z away.
Vector3 inView(const Vector3& viewingDirection, const Vector3& world) {
    Matrix4 view;
    view.lookAlong({0, 0, 0}, viewingDirection, 0, {0, 1, 0});
    return transformDirection(world, view);
}

TEST(TableAxesTest, RightAndAwayAreTheScreensRightAndDepthForEveryView) {
    const Vector3 views[] = {{-0.25f, -0.17f, 0}, {0, -0.3f, 1}, {1, -1, 1}, {0.2f, -0.1f, -1}};
    for (const Vector3& direction : views) {
        const TableAxes axes = tableAxesOf(normalized(direction));
        EXPECT_NEAR(axes.right.y, 0, 1e-6f);
        EXPECT_NEAR(axes.away.y, 0, 1e-6f);
        EXPECT_NEAR(axes.right.length(), 1, 1e-5f);
        EXPECT_NEAR(dot(axes.right, axes.away), 0, 1e-5f);
        Vector3 right = inView(normalized(direction), axes.right);
        EXPECT_GT(right.x, 0.99f) << "shown to the right";
        EXPECT_GT(inView(normalized(direction), axes.away).z, 0) << "away from the eye";
    }
}

TEST(FlickVelocityTest, UpTheScreenIsAwayAndTheFastestFlickIsCapped) {
    const TableAxes axes; // right +x, away +z
    EXPECT_EQ(flickVelocity({0, 0}, axes).lengthSquared(), 0) << "a click throws from rest";
    Vector3 up = flickVelocity({0, -1}, axes);
    EXPECT_GT(up.z, 0);
    EXPECT_NEAR(up.x, 0, 1e-6f);
    Vector3 right = flickVelocity({1, 0}, axes);
    EXPECT_GT(right.x, 0);
    EXPECT_NEAR(right.length(), up.length(), 1e-6f);
    EXPECT_LT(flickVelocity({0, -0.2f}, axes).length(), up.length()) << "slow is gentle";
    Vector3 fast = flickVelocity({30, -40}, axes), faster = flickVelocity({300, -400}, axes);
    EXPECT_NEAR(fast.length(), faster.length(), 1e-5f) << "capped";
    EXPECT_NEAR(faster.x / faster.z, 0.75f, 1e-4f) << "in the flick's direction";
    EXPECT_EQ(flickVelocity({NAN, 1}, axes).lengthSquared(), 0);
}

class FlickFlowTest : public FlowFixture {};

// A flick up the screen sends the dice away from the eye (along +z with no
// view); they land on the table and are read like any throw.
TEST_F(FlickFlowTest, AFlickedThrowLandsOnTheTableAndIsRead) {
    setUp({Human}, {Free});
    flow.newGame();
    flow.gameUpdate(16);
    ASSERT_TRUE(flow.canFlick());
    flow.startFlick(400, 500, 1000);
    flow.moveFlick(400, 400, 1050);
    flow.endFlick(400, 300, 1100);
    EXPECT_FALSE(flow.diceInHand());
    EXPECT_EQ(flow.game().throwsLeft, 2);
    flow.gameUpdate(16);
    for (const RigidBody& body : bodies)
        EXPECT_GT(body.velocity.z, 0.1f) << "the dice leave the hand away from the eye";
    for (int frame = 0; frame < 400 && flow.phase() == TurnPhase::Throw; ++frame)
        flow.gameUpdate(16);
    ASSERT_EQ(flow.phase(), TurnPhase::Choose) << "the dice came to rest and were read";
    for (int die = 0; die < kDiceCount; ++die) {
        EXPECT_GE(dice.face[die], 1);
        EXPECT_LE(dice.face[die], 6);
        const Vector3& p = bodies[die].position;
        EXPECT_LT(p.x * p.x + p.z * p.z, 0.0101f) << "die " << die << " on the table";
    }
}

TEST_F(FlickFlowTest, APressWithoutMotionThrowsFromRestAndAKeyEndsNoFlick) {
    setUp({Human}, {Free});
    flow.newGame();
    flow.gameUpdate(16);
    flow.startFlick(400, 300, 0);
    flow.endFlick(400, 300, 80);
    flow.gameUpdate(16);
    for (const RigidBody& body : bodies)
        EXPECT_NEAR(std::hypot(body.velocity.x, body.velocity.z), 0, 1e-3f);

    // The dice thrown by a key while the button is down: its release throws
    // nothing more.
    flow.newGame();
    flow.gameUpdate(16);
    flow.startFlick(400, 300, 0);
    flow.gameKey(' ');
    const int throwsLeft = flow.game().throwsLeft;
    flow.endFlick(400, 100, 50);
    EXPECT_EQ(flow.game().throwsLeft, throwsLeft);
    EXPECT_FALSE(flow.flicking());
}

} // namespace
