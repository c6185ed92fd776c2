/*
 * Times a matrix product and a matrix inverse on fixed starting values.
 */
#include "engine/math/Matrix4.h"

#include <benchmark/benchmark.h>

static void BM_MatrixProduct(benchmark::State& state) {
    Matrix4 a, b;
    a.rotateEuler(10, 20, 30);
    b.translate(1, 2, 3);
    for (auto _ : state) {
        // Storing the product back into a makes each iteration depend on the one before, so the
        // compiler cannot move it out of the loop.
        benchmark::DoNotOptimize(a = a * b);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MatrixProduct);

static void BM_InverseOf(benchmark::State& state) {
    Matrix4 a;
    a.lookAlong({1, 2, 3}, {0.3f, -0.5f, 1}, 10, kDefaultCameraReference);
    Matrix4 inverse;
    for (auto _ : state) {
        inverse.inverseOf(a);
        benchmark::DoNotOptimize(inverse);
    }
}
BENCHMARK(BM_InverseOf);
