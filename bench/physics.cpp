// One fixed step of a human throw (three world sub-steps covering 16 ms,
// with the throw's wall and damping) of five dice set up by the game's own
// throw, while they tumble on the table and once they have come to rest.
#include "game/DiceThrow.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct DiceScene {
    std::unique_ptr<PhysicsWorld> world = std::make_unique<PhysicsWorld>();
    RigidBody dice[kDiceCount];
    RigidBody* pointers[kDiceCount] = {&dice[0], &dice[1], &dice[2], &dice[3], &dice[4]};
    DiceState state;
    DiceThrow diceThrow{*world, pointers, state};

    // The dice are dropped from the hand, each with its own fixed spin, and
    // fall for `frames` steps.
    explicit DiceScene(int frames) {
        for (RigidBody& die : dice)
            setUpDieBody(die);
        diceThrow.diceInHand(false);
        diceThrow.releaseDice();
        for (int i = 0; i < kDiceCount; ++i)
            dice[i].angularVelocity = {30.0f - 7 * float(i), 0, 10.0f + 5 * float(i)};
        for (int frame = 0; frame < frames; ++frame)
            diceThrow.throwStep(DiceThrow::kStepMs);
    }
};

// Replays the same 40 steps of the throw in every iteration, from just
// before the dice land until they roll out, and reports the time per step.
void BM_StepTumbling(benchmark::State& state) {
    constexpr int kFrames = 40;
    DiceScene scene(40);
    RigidBody snapshot[kDiceCount];
    for (int i = 0; i < kDiceCount; ++i)
        snapshot[i] = scene.dice[i];
    for (auto _ : state) {
        for (int i = 0; i < kDiceCount; ++i)
            scene.dice[i] = snapshot[i];
        for (int frame = 0; frame < kFrames; ++frame)
            scene.diceThrow.throwStep(DiceThrow::kStepMs);
        benchmark::DoNotOptimize(scene.dice[0].position);
    }
    state.counters["step"] = benchmark::Counter(
        kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StepTumbling);

void BM_StepAtRest(benchmark::State& state) {
    DiceScene scene(1500);
    for (auto _ : state) {
        scene.diceThrow.throwStep(DiceThrow::kStepMs);
        benchmark::DoNotOptimize(scene.dice[0].position);
    }
}
BENCHMARK(BM_StepAtRest);

} // namespace
