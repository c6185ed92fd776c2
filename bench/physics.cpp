// One world step (three sub-steps, a 16 ms frame) of five dice, while they
// tumble on the table after a throw and once they have come to rest.
#include "physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kDice = 5;
constexpr float kFrameTime = 16 * 0.0002f;

struct DiceScene {
    std::unique_ptr<PhysicsWorld> world = std::make_unique<PhysicsWorld>();
    RigidBody dice[kDice];

    // Five dice dropped from the hand with a spin each, stepped for
    // `frames` frames.
    explicit DiceScene(int frames) {
        const Vector3 hand[kDice] = {{0, 0.1f, 0}, {-0.05f, 0.1f, 0.05f}, {-0.05f, 0.1f, -0.05f},
                                     {0.05f, 0.1f, -0.05f}, {0.05f, 0.1f, 0.05f}};
        world->addPlane(0, 1, 0, -0.002f, 0.5f, 0.7f);
        for (int i = 0; i < kDice; ++i) {
            RigidBody& die = dice[i];
            die.makeBox();
            die.setBoxAxis(1, 0.005f, 1, 0, 0);
            die.setBoxAxis(2, 0.005f, 0, 1, 0);
            die.setBoxAxis(3, 0.005f, 0, 0, 1);
            die.setMass(1);
            die.setRestitution(1);
            die.restCounter = 1;
            die.position = hand[i];
            world->addBody(die);
        }
        world->setSubSteps(3);
        world->setPairSeparation(true);
        world->setRestSteps(1);
        world->resetBodies();
        for (int i = 0; i < kDice; ++i)
            dice[i].angularVelocity = {30.0f - 7 * float(i), 0, 10.0f + 5 * float(i)};
        world->setGravity(-9.8f);
        world->setFrameTime(kFrameTime);
        for (int frame = 0; frame < frames; ++frame)
            world->step();
    }
};

// Replays the same 40 frames of the throw in every iteration, from just
// before the dice land until they roll out, and reports the time per step.
void BM_StepTumbling(benchmark::State& state) {
    constexpr int kFrames = 40;
    DiceScene scene(40);
    RigidBody snapshot[kDice];
    for (int i = 0; i < kDice; ++i)
        snapshot[i] = scene.dice[i];
    for (auto _ : state) {
        for (int i = 0; i < kDice; ++i)
            scene.dice[i] = snapshot[i];
        for (int frame = 0; frame < kFrames; ++frame)
            scene.world->step();
        benchmark::DoNotOptimize(scene.dice[0].position);
    }
    state.counters["step"] = benchmark::Counter(
        kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StepTumbling);

void BM_StepAtRest(benchmark::State& state) {
    DiceScene scene(1500);
    for (auto _ : state) {
        scene.world->step();
        benchmark::DoNotOptimize(scene.dice[0].position);
    }
}
BENCHMARK(BM_StepAtRest);

} // namespace
