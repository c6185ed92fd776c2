#include "game/DiceThrow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

struct CountingSound : DiceSound {
    int bounces = 0;
    void diceBounced() override { ++bounces; }
};

struct DiceThrowTest : ::testing::Test {
    std::unique_ptr<PhysicsWorld> world = std::make_unique<PhysicsWorld>();
    RigidBody dice[kDiceCount];
    RigidBody* pointers[kDiceCount] = {&dice[0], &dice[1], &dice[2], &dice[3], &dice[4]};
    DiceState state;
    DiceThrow diceThrow{*world, pointers, state};

    DiceThrowTest() {
        std::srand(7);
        for (RigidBody& die : dice)
            setUpDieBody(die);
    }

    // Shakes, releases and lets the dice fall until they rest (or 20 s pass).
    void throwUntilRest() {
        for (int frame = 0; frame < 20; ++frame)
            diceThrow.throwStep(16);
        diceThrow.releaseDice();
        for (int frame = 0; frame < 1250 && diceThrow.diceMoving(); ++frame)
            diceThrow.throwStep(16);
    }

    bool inWorld(const RigidBody& body) const {
        for (int i = 0; i < world->bodyCount; ++i)
            if (world->bodies[i] == &body)
                return true;
        return false;
    }
};

TEST_F(DiceThrowTest, ComputerOrientationsReadBackAsTheirFaces) {
    // The angles the computer player lays a die with, face 1 to 6.
    const float angles[6][3] = {{0, 0, 0},   {-90, 0, 0}, {0, 0, -90},
                                {0, 0, 90},  {90, 0, 0},  {180, 0, 0}};
    for (int face = 1; face <= 6; ++face) {
        for (int die = 0; die < kDiceCount; ++die)
            dice[die].setOrientationAngles(angles[face - 1][0], angles[face - 1][1],
                                           angles[face - 1][2]);
        diceThrow.readFaces();
        for (int die = 0; die < kDiceCount; ++die)
            EXPECT_EQ(state.face[die], face) << "die " << die;
    }
}

TEST_F(DiceThrowTest, ADieOnAnEdgeOrOutOfPlayKeepsItsFace) {
    state.face[0] = 4;
    state.face[1] = 2;
    state.inPlay[1] = 0;
    dice[0].setOrientationAngles(45, 0, 0);
    dice[1].setOrientationAngles(0, 0, 0);
    diceThrow.readFaces();
    EXPECT_EQ(state.face[0], 4);
    EXPECT_EQ(state.face[1], 2);
}

TEST_F(DiceThrowTest, InTheHandTheDiceStartStillAndSpinAboutAHorizontalAxis) {
    dice[2].velocity = {1, 2, 3};
    dice[2].angularVelocity = {4, 5, 6};
    diceThrow.diceInHand(false);
    EXPECT_EQ(world->bodyCount, 5);
    EXPECT_EQ(world->planeCount, 1);
    EXPECT_EQ(world->gravity, 0.0f);
    for (const RigidBody& die : dice) {
        EXPECT_EQ(die.velocity.lengthSquared(), 0.0f);
        EXPECT_EQ(die.angularVelocity.lengthSquared(), 0.0f);
        EXPECT_EQ(die.position.y, 0.1f);
    }
    diceThrow.throwStep(16);
    for (const RigidBody& die : dice) {
        EXPECT_NEAR(die.angularVelocity.length(), 32.0f, 1e-4f);
        EXPECT_EQ(die.angularVelocity.y, 0.0f);
        EXPECT_EQ(die.position.y, 0.1f);
    }
    EXPECT_TRUE(diceThrow.diceMoving());
}

TEST_F(DiceThrowTest, ReleasedDiceLandOnTheTableAndShowFaces) {
    CountingSound sound;
    diceThrow.setSound(&sound);
    diceThrow.diceInHand(false);
    throwUntilRest();
    EXPECT_FALSE(diceThrow.diceMoving());
    EXPECT_GT(sound.bounces, 0);
    for (int& face : state.face)
        face = 0;
    diceThrow.readFaces();
    for (int die = 0; die < kDiceCount; ++die) {
        EXPECT_LT(dice[die].position.y, 0.02f);
        EXPECT_GE(state.face[die], 1);
        EXPECT_LE(state.face[die], 6);
    }
}

TEST_F(DiceThrowTest, AHeldDieIsLeftOutOfTheNextThrow) {
    diceThrow.diceInHand(false);
    throwUntilRest();
    diceThrow.readFaces();
    int heldFace = state.face[2];
    state.held[2] = 1;
    state.inPlay[2] = 0;
    dice[2].position = {0, 0.007f, 0}; // right where the others will fall
    diceThrow.diceInHand(false);
    EXPECT_EQ(world->bodyCount, 4);
    EXPECT_FALSE(inWorld(dice[2]));
    throwUntilRest();
    EXPECT_EQ(dice[2].velocity.lengthSquared(), 0.0f);
    EXPECT_EQ(dice[2].angularVelocity.lengthSquared(), 0.0f);
    diceThrow.readFaces();
    EXPECT_EQ(state.face[2], heldFace);
}

TEST_F(DiceThrowTest, ACoefficientThrowSimulatesOnlyTheFirstDie) {
    diceThrow.diceInHand(true);
    EXPECT_EQ(world->bodyCount, 1);
    EXPECT_EQ(world->bodies[0], &dice[0]);
    diceThrow.throwStep(16);
    EXPECT_GT(dice[0].angularVelocity.length(), 0.0f);
    EXPECT_EQ(dice[1].angularVelocity.lengthSquared(), 0.0f);
    throwUntilRest();
    // The four others still hang in the hand, yet do not count as moving.
    EXPECT_FALSE(diceThrow.diceMoving());
    EXPECT_EQ(dice[1].position.y, 0.1f);
}

TEST_F(DiceThrowTest, MovingMeansFastSpinningOrHigh) {
    diceThrow.diceInHand(false);
    for (RigidBody& die : dice)
        die.position.y = 0.007f;
    EXPECT_FALSE(diceThrow.diceMoving());
    struct Case {
        Vector3 velocity, angularVelocity;
        float height;
        bool moving;
    };
    const Case cases[] = {
        {{0.049f, 0, 0}, {0, 14.9f, 0}, 0.05f, false},
        {{0, 0.051f, 0}, {}, 0.007f, true},
        {{}, {15.1f, 0, 0}, 0.007f, true},
        {{}, {}, 0.051f, true},
    };
    for (const Case& c : cases) {
        dice[4].velocity = c.velocity;
        dice[4].angularVelocity = c.angularVelocity;
        dice[4].position.y = c.height;
        EXPECT_EQ(diceThrow.diceMoving(), c.moving);
    }
}

TEST_F(DiceThrowTest, TheWallTurnsBackDiceLeavingTheTable) {
    diceThrow.diceInHand(false);
    diceThrow.releaseDice();
    dice[3].position = {0.09f, 0.007f, -0.04f};
    dice[3].velocity = {1, 0, 1};    // outwards along x, inwards along z
    dice[4].position = {0.05f, 0.007f, 0.05f};
    dice[4].velocity = {1, 0, 0};    // still inside the wall
    diceThrow.throwStep(0);
    EXPECT_FLOAT_EQ(dice[3].velocity.x, -0.98f);
    EXPECT_FLOAT_EQ(dice[3].velocity.z, 0.98f);
    EXPECT_FLOAT_EQ(dice[4].velocity.x, 0.98f);
}

} // namespace
