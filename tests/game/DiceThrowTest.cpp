#include "game/DiceThrow.h"
#include "game/TableHeight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <vector>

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

    // The faces read become the state's, as the game takes them.
    void readIntoState() {
        int shown[kDiceCount];
        diceThrow.readFaces(shown);
        std::copy(std::begin(shown), std::end(shown), state.face);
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
    const float angles[6][3] = {{0, 0, 0},  {-90, 0, 0}, {0, 0, -90},
                                {0, 0, 90}, {90, 0, 0},  {180, 0, 0}};
    for (int face = 1; face <= 6; ++face) {
        for (int die = 0; die < kDiceCount; ++die)
            dice[die].setOrientationAngles(angles[face - 1][0], angles[face - 1][1],
                                           angles[face - 1][2]);
        readIntoState();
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
    readIntoState();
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

// The dice sound on a bounce only: not while they spin in the hand, nor
// once they lie still.
TEST_F(DiceThrowTest, ReleasedDiceLandOnTheTableAndShowFaces) {
    CountingSound sound;
    diceThrow.setSound(&sound);
    for (int frame = 0; frame < 10; ++frame)
        diceThrow.throwStep(16);
    EXPECT_EQ(sound.bounces, 0) << "in the hand";
    diceThrow.diceInHand(false);
    throwUntilRest();
    EXPECT_FALSE(diceThrow.diceMoving());
    EXPECT_GT(sound.bounces, 0);
    sound.bounces = 0;
    for (int frame = 0; frame < 10; ++frame)
        diceThrow.throwStep(16);
    EXPECT_EQ(sound.bounces, 0) << "at rest";
    for (int& face : state.face)
        face = 0;
    readIntoState();
    for (int die = 0; die < kDiceCount; ++die) {
        EXPECT_LT(dice[die].position.y, 0.02f);
        EXPECT_GE(state.face[die], 1);
        EXPECT_LE(state.face[die], 6);
    }
}

// Each throw starts every die in play from a turn of its own, so that its
// faces owe nothing to the throw before or to a flick; a die out of play
// keeps the face it shows.
TEST_F(DiceThrowTest, EachThrowStartsTheDiceInPlayFromAFreshTurn) {
    state.inPlay[4] = 0;
    const Quaternion held = {0, 1, 0, 0};
    dice[4].orientation = held;
    Quaternion before[kDiceCount];
    for (int die = 0; die < kDiceCount; ++die)
        before[die] = dice[die].orientation;
    diceThrow.diceInHand(false);
    int turned = 0;
    for (int die = 0; die < 4; ++die) {
        const Quaternion& q = dice[die].orientation;
        EXPECT_NEAR(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z, 1, 1e-5f) << die;
        turned += std::fabs(q.w - before[die].w) > 1e-3f;
    }
    EXPECT_GE(turned, 3);
    EXPECT_EQ(dice[4].orientation.w, held.w);
    EXPECT_EQ(dice[4].orientation.x, held.x);
}

TEST_F(DiceThrowTest, AHeldDieIsLeftOutOfTheNextThrow) {
    diceThrow.diceInHand(false);
    throwUntilRest();
    readIntoState();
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
    readIntoState();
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
    EXPECT_TRUE(diceThrow.withinRestLimits());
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
        EXPECT_EQ(!diceThrow.withinRestLimits(), c.moving);
    }
}

// A die that moves again before the span is over starts it over.
TEST_F(DiceThrowTest, ADieMovingAgainStartsTheRestSpanOver) {
    diceThrow.diceInHand(false);
    diceThrow.releaseDice();
    for (int die = 0; die < kDiceCount; ++die) {
        dice[die].position = {-0.06f + 0.03f * float(die), kFeltHeight + kDieHalfExtent, 0};
        dice[die].velocity = dice[die].angularVelocity = {};
    }
    float restMs = 0;
    while (restMs < 150)
        restMs += float(diceThrow.throwStep(16)) * DiceThrow::kStepMs;
    ASSERT_TRUE(diceThrow.diceMoving());
    dice[3].velocity = {0.1f, 0, 0};
    // Time spent still since the die last moved, until the dice count as at rest.
    float stillMs = 0, sinceNudgeMs = 0;
    while (diceThrow.diceMoving() && sinceNudgeMs < 5000) {
        float stepped = float(diceThrow.throwStep(16)) * DiceThrow::kStepMs;
        sinceNudgeMs += stepped;
        stillMs = diceThrow.withinRestLimits() ? stillMs + stepped : 0;
    }
    EXPECT_GE(stillMs, DiceThrow::kRestSpanMs) << "the span counted from the last move";
    EXPECT_LT(sinceNudgeMs, 5000) << "at rest again in the end";
}

// A die lying still on an edge never counts as at rest; it is tipped over
// and the throw ends with a face to read.
TEST_F(DiceThrowTest, ADieStillOnAnEdgeIsTippedOver) {
    diceThrow.diceInHand(false);
    diceThrow.releaseDice();
    for (int die = 0; die < kDiceCount; ++die) {
        dice[die].position = {-0.06f + 0.03f * float(die), kFeltHeight + kDieHalfExtent, 0};
        dice[die].velocity = dice[die].angularVelocity = {};
    }
    dice[1].setOrientationAngles(45, 0, 0);
    dice[1].position.y = kFeltHeight + kDieHalfExtent * 1.4142f;
    diceThrow.throwStep(16);
    ASSERT_FALSE(diceThrow.withinRestLimits()) << "on its edge";
    int frames = 0;
    for (; diceThrow.diceMoving() && frames < 1000; ++frames)
        diceThrow.throwStep(16);
    ASSERT_LT(frames, 1000) << "never came to rest";
    state.face[1] = 0;
    readIntoState();
    EXPECT_NE(state.face[1], 0) << "a face up at rest";
}

TEST_F(DiceThrowTest, TheWallTurnsBackDiceLeavingTheTable) {
    diceThrow.diceInHand(false);
    diceThrow.releaseDice();
    // In the air, so that only the wall and the damping touch the
    // horizontal velocity during the step.
    dice[3].position = {0.09f, 0.05f, -0.04f};
    dice[3].velocity = {1, 0, 1}; // outwards along x, inwards along z
    dice[4].position = {0.05f, 0.05f, 0.05f};
    dice[4].velocity = {1, 0, 0}; // still inside the wall
    diceThrow.throwStep(DiceThrow::kStepMs);
    EXPECT_FLOAT_EQ(dice[3].velocity.x, -0.98f);
    EXPECT_FLOAT_EQ(dice[3].velocity.z, 0.98f);
    EXPECT_FLOAT_EQ(dice[4].velocity.x, 0.98f);
}

TEST_F(DiceThrowTest, FrameTimeIsGatheredIntoFixedSteps) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        std::vector<float> frameMs;
        std::vector<int> steps;
    };
    const Case cases[] = {
        {{16, 16}, {1, 1}},
        {{4, 4, 4, 4, 4}, {0, 0, 0, 1, 0}},
        {{33, 15}, {2, 1}},           // the remainder carries over
        {{100, 100}, {6, 6}},         // 6.25 steps each: the quarters add up
        {{200, 16}, {12, 1}},         // still taken in full
        {{2000, 16, 16}, {15, 1, 1}}, // a hitch is capped and not caught up
        {{nan, 16}, {0, 1}},
        {{inf, -16, 16}, {0, 0, 1}},
        {{0, 15.5f, 0.5f}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        diceThrow.diceInHand(false);
        diceThrow.releaseDice();
        std::vector<int> steps;
        for (float ms : c.frameMs)
            steps.push_back(diceThrow.throwStep(ms));
        EXPECT_EQ(steps, c.steps) << "first frame " << c.frameMs[0] << " ms";
    }
}

// Frames that add up to the same whole steps leave the dice in the same
// state as steady 16 ms frames: spin, wall, damping and world all follow the
// steps, not the frames.
TEST_F(DiceThrowTest, AnyFrameSequenceOfTheSameStepsGivesTheSameThrow) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto play = [&](const std::vector<float>& cycle) {
        std::srand(11);
        for (RigidBody& die : dice)
            setUpDieBody(die); // the hand keeps the last throw's orientation
        diceThrow.diceInHand(false);
        float shaken = 0;
        for (size_t frame = 0; shaken < 320; ++frame) {
            float ms = cycle[frame % cycle.size()];
            diceThrow.throwStep(ms);
            shaken += std::isfinite(ms) && ms > 0 ? ms : 0;
        }
        diceThrow.releaseDice();
        for (float played = 0; played < 960;) {
            for (float ms : cycle) {
                diceThrow.throwStep(ms);
                played += std::isfinite(ms) && ms > 0 ? ms : 0;
            }
        }
        std::vector<float> pose;
        for (const RigidBody& die : dice) {
            const Quaternion& q = die.orientation;
            for (float value : {die.position.x, die.position.y, die.position.z, die.velocity.x,
                                die.velocity.y, die.velocity.z, die.angularVelocity.x,
                                die.angularVelocity.y, die.angularVelocity.z, q.w, q.x, q.y, q.z})
                pose.push_back(value);
        }
        return pose;
    };
    const std::vector<float> steady = play({16});
    EXPECT_LT(dice[0].position.y, 0.05f); // the dice have landed
    const std::vector<std::vector<float>> cycles = {{4},        {10, 6},        {32},
                                                    {7, 20, 5}, {48, 0, 0, 16}, {16, nan, -3}};
    for (const std::vector<float>& cycle : cycles)
        EXPECT_EQ(play(cycle), steady) << "cycle starting with " << cycle[0] << " ms";
}

// Frames of one pattern: steady, jittered evenly between two lengths, or
// steady with one 2-second hitch while the dice tumble.
struct FramePattern {
    const char* name;
    float lowMs, highMs;
    bool hitch;
};

void PrintTo(const FramePattern& pattern, std::ostream* out) {
    *out << pattern.name;
}

struct FramePatternTest : DiceThrowTest, ::testing::WithParamInterface<FramePattern> {
    std::mt19937 random{20261215};

    static constexpr int kInHand = -1;
    // Bounds the loops on frames as well, in case frames stop adding steps.
    static constexpr int kFrameLimit = 5000;
    static constexpr int kHitchFrame = 30; // about half a second after the release

    float nextFrameMs(int frameSinceRelease) {
        const FramePattern& p = GetParam();
        if (p.hitch && frameSinceRelease == kHitchFrame)
            return 2000;
        if (p.lowMs == p.highMs)
            return p.lowMs;
        return std::uniform_real_distribution<float>(p.lowMs, p.highMs)(random);
    }
};

TEST_P(FramePatternTest, ThrownDiceSettleOnTheTable) {
    constexpr int kThrows = 200;
    constexpr int kSettleStepLimit = int(5000 / DiceThrow::kStepMs);
    for (int t = 0; t < kThrows; ++t) {
        diceThrow.diceInHand(false);
        int shakeFrames = std::uniform_int_distribution<int>(10, 60)(random);
        for (int frame = 0; frame < shakeFrames; ++frame)
            diceThrow.throwStep(nextFrameMs(kInHand));
        diceThrow.releaseDice();
        int steps = 0, frame = 0;
        bool leftTable = false;
        while (diceThrow.diceMoving() && steps < kSettleStepLimit && frame < kFrameLimit) {
            steps += diceThrow.throwStep(nextFrameMs(frame++));
            for (const RigidBody& die : dice) {
                Vector3 p = die.position;
                leftTable = leftTable || p.x * p.x + p.z * p.z > 0.012f || p.y < 0;
            }
        }
        ASSERT_FALSE(diceThrow.diceMoving()) << "throw " << t << " not at rest after 5 s";
        ASSERT_FALSE(leftTable) << "throw " << t;
    }
}

TEST_P(FramePatternTest, DiceLyingStillCountAsAtRest) {
    diceThrow.diceInHand(false);
    diceThrow.releaseDice();
    for (int die = 0; die < kDiceCount; ++die) {
        dice[die].position.y = kFeltHeight + 0.005f; // on the table, flat
        dice[die].orientation.identity();
    }
    int frame = 0;
    for (int steps = 0; steps < int(2000 / DiceThrow::kStepMs) && frame < kFrameLimit;) {
        steps += diceThrow.throwStep(nextFrameMs(frame++));
        ASSERT_TRUE(diceThrow.withinRestLimits()) << "after " << steps << " steps";
        // They are read only once they stayed so for the whole span.
        ASSERT_EQ(diceThrow.diceMoving(),
                  float(steps) * DiceThrow::kStepMs < DiceThrow::kRestSpanMs)
            << "after " << steps << " steps";
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, FramePatternTest,
                         ::testing::Values(FramePattern{"steady4", 4, 4, false},
                                           FramePattern{"steady16", 16, 16, false},
                                           FramePattern{"steady33", 33, 33, false},
                                           FramePattern{"steady100", 100, 100, false},
                                           FramePattern{"jittered5to60", 5, 60, false},
                                           FramePattern{"hitch", 16, 16, true}),
                         [](const ::testing::TestParamInfo<FramePattern>& info) {
                             return info.param.name;
                         });

} // namespace
