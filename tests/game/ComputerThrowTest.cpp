/*
 * Checks that computerThrow leaves the die bodies and the game state in agreement. One test throws
 * repeatedly, compares the drawn faces with those DiceThrow reads off the bodies, then looks at
 * height, spacing and the spread of faces. The other takes two dice out of play and expects throws
 * to leave them alone.
 */
#include "game/ComputerThrow.h"
#include "game/DiceThrow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

TEST(ComputerThrowTest, DiceLieApartOnTheTableWithTheirFaceUp) {
    auto world = std::make_unique<PhysicsWorld>();
    RigidBody bodies[kDiceCount];
    RigidBody* dice[kDiceCount] = {&bodies[0], &bodies[1], &bodies[2], &bodies[3], &bodies[4]};
    for (RigidBody& body : bodies)
        setUpDieBody(body);
    DiceState state;
    DiceThrow reader(*world, dice, state);
    std::srand(11);
    int seen[7] = {};
    for (int round = 0; round < 200; ++round) {
        computerThrow(dice, state);
        // A die showing no clear face reads back as the face in the state. With the draw saved and
        // the state zeroed, a die laid askew gives 0 and fails the comparison.
        DiceState drawn = state;
        for (int& face : state.face)
            face = 0;
        int shown[kDiceCount];
        reader.readFaces(shown); // what the table shows
        for (int die = 0; die < kDiceCount; ++die) {
            ASSERT_EQ(shown[die], drawn.face[die]) << "round " << round << " die " << die;
            ++seen[drawn.face[die]];
            const Vector3& p = bodies[die].position;
            EXPECT_FLOAT_EQ(p.y, 0.0047f) << "lying on the felt";
            EXPECT_LE(std::sqrt(p.x * p.x + p.z * p.z), 0.0901f);
            for (int other = 0; other < die; ++other) {
                const Vector3& q = bodies[other].position;
                EXPECT_GT(std::hypot(p.x - q.x, p.z - q.z), 0.05f);
            }
        }
    }
    // 200 rounds of five dice make 1000 draws, about 167 a face when even, so 100 leaves room for
    // chance.
    for (int face = 1; face <= 6; ++face)
        EXPECT_GT(seen[face], 100) << "face " << face;
}

TEST(ComputerThrowTest, DiceOutOfPlayKeepFaceAndOrientation) {
    RigidBody bodies[kDiceCount];
    RigidBody* dice[kDiceCount] = {&bodies[0], &bodies[1], &bodies[2], &bodies[3], &bodies[4]};
    DiceState state;
    state.inPlay[1] = state.inPlay[3] = 0;
    state.face[1] = 4;
    state.face[3] = 5;
    bodies[1].setOrientationAngles(0, 0, 90);
    bodies[3].setOrientationAngles(90, 0, 0);
    Quaternion kept1 = bodies[1].orientation, kept3 = bodies[3].orientation;
    std::srand(3);
    for (int round = 0; round < 20; ++round) {
        computerThrow(dice, state);
        EXPECT_EQ(state.face[1], 4);
        EXPECT_EQ(state.face[3], 5);
        EXPECT_EQ(bodies[1].orientation.w, kept1.w);
        EXPECT_EQ(bodies[3].orientation.x, kept3.x);
    }
}

} // namespace
