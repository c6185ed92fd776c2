/*
 * Times three mesh operations on the CPU: building shadow edges, drawing a planar shadow, and
 * testing a segment against a mesh. All of them work on a generated torus, so its two arguments
 * set the face count. The two that need a renderer run it on a recording device and empty its call
 * list each iteration, so that the list does not grow with the length of the run.
 */
#include "device/recording/RecordingDevice.h"
#include "engine/Renderer.h"
#include "engine/geometry/GeometryBuffer.h"
#include "engine/geometry/GeometryDraw.h"
#include "engine/scene/MeshData.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A closed tube of segments x rings quads, capped by nothing but closed
// around: every edge has a twin, as the logo's tubes do.
MeshData torus(int segments, int rings) {
    MeshData mesh;
    // One vertex per grid point and two triangles per quad: torus(16, 16) has 256 vertices and 512
    // faces.
    mesh.allocate(segments * rings, 2 * segments * rings);
    for (int s = 0; s < segments; ++s)
        for (int r = 0; r < rings; ++r) {
            float a = 6.2831853f * s / segments, b = 6.2831853f * r / rings;
            float radius = 1 + 0.3f * std::cos(b);
            mesh.vertices[s * rings + r].position = {radius * std::cos(a), 0.3f * std::sin(b),
                                                     radius * std::sin(a)};
        }
    for (int s = 0; s < segments; ++s)
        for (int r = 0; r < rings; ++r) {
            // The modulo joins the last segment and ring to the first through shared vertices:
            // with 16 segments, s = 15 gives s1 = 0.
            int s1 = (s + 1) % segments, r1 = (r + 1) % rings;
            mesh.setQuad(2 * (s * rings + r), s * rings + r, s1 * rings + r, s1 * rings + r1,
                         s * rings + r1);
        }
    mesh.linkFaces();
    mesh.computeNormals(-1);
    return mesh;
}

struct Bench {
    Bench() { renderer.createDevice(1024, 768, 1); }
    // Declared before the renderer, which takes the device when it is constructed.
    RecordingDevice device;
    Renderer renderer{device};
};

void BM_BuildShadowEdges(benchmark::State& state) {
    Bench bench;
    MeshData mesh = torus(static_cast<int>(state.range(0)), 16);
    GeometryBuffer buffer(GeometryFlags::Normals | GeometryFlags::CopyUv | GeometryFlags::Texture,
                          &bench.renderer);
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildShadowEdges(buffer, mesh));
        bench.device.clearCalls();
    }
    state.counters["faces"] = mesh.faceCount;
}
BENCHMARK(BM_BuildShadowEdges)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

// The game draws two shadows of each of five dice per frame.
void BM_PlanarShadow(benchmark::State& state) {
    Bench bench;
    MeshData die = torus(16, 16);
    die.position = {0, 1, 0};
    bench.renderer.setPointLight(0, 0, 10, 1, 1, 1, 1, 0, 100);
    for (auto _ : state) {
        drawPlanarShadow(bench.renderer, 0, die, 0, 1, 0, 0);
        bench.device.clearCalls();
    }
    state.counters["faces"] = die.faceCount;
}
BENCHMARK(BM_PlanarShadow)->Unit(benchmark::kMicrosecond);

void BM_PickMesh(benchmark::State& state) {
    MeshData die = torus(16, 16);
    die.transformOwn();
    // The segment stands about 1.07 from the torus axis, between the tube's inner 0.7 and outer
    // 1.3, so it crosses the tube.
    for (auto _ : state)
        benchmark::DoNotOptimize(die.segmentHitsMesh({0.2f, -5, 1.05f}, {0.2f, 5, 1.05f}));
}
BENCHMARK(BM_PickMesh)->Unit(benchmark::kMicrosecond);

} // namespace
