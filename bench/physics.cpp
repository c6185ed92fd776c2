// One world step (three sub-steps, a 16 ms frame) of five dice, while they
// tumble on the table after a throw and once they have come to rest.
#include "tests/physics/TestBodies.h"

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
        setUpTable(*world);
        for (int i = 0; i < kDice; ++i) {
            makeDie(dice[i], hand[i]);
            dice[i].restCounter = 1;
            dice[i].angularVelocity = {30.0f - 7 * float(i), 0, 10.0f + 5 * float(i)};
            world->addBody(dice[i]);
        }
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
