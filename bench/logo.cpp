// Where a frame of the intro at 1024 x 768 goes. Time is wall time per
// frame (1000 / Time is the frame rate); CPU is the main thread's. On the
// OpenGL device llvmpipe fills on its own threads, so wall time can exceed
// CPU time; LP_NUM_THREADS=0 moves the filling onto the main thread, and CPU
// time is then the whole frame's work. The recording device shows the
// game's own share (building, shading, state) with no OpenGL at all.
//
// It needs a display with room for the window; xvfb-run's default screen
// (640 x 480, 8 bits) has none:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_logo
#include "device/gl/GlDevice.h"
#include "device/recording/RecordingDevice.h"
#include "engine/Effect.h"
#include "engine/Renderer.h"
#include "engine/geometry/GeometryDraw.h"
#include "engine/texture/TextureManager.h"
#include "logo/LogoSequence.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr float kFrameMilliseconds = 16;
// Spin and fade at 16 milliseconds a frame.
constexpr int kSequenceFrames = 360 + 161;

bool enterBuildFolder() {
    return chdir(DEZZARO_BUILD_DIR) == 0;
}

// Draw calls, and the clip-space vertices and triangles the effects hand over.
void countFrame(const RecordingDevice& device, double& draws, double& clipVertices,
                double& clipTriangles) {
    for (const RecordedCall& call : device.calls()) {
        switch (call.call) {
        case DeviceCall::DrawPrimitive:
        case DeviceCall::DrawIndexedPrimitive:
        case DeviceCall::DrawPrimitiveUp:
            ++draws;
            break;
        case DeviceCall::DrawClipSpace:
            ++draws;
            clipVertices += static_cast<double>(call.args[0]);
            clipTriangles += static_cast<double>(call.args[1] / 3);
            break;
        default:
            break;
        }
    }
}

// One frame after another through the whole sequence.
void runSequence(benchmark::State& state, Renderer& renderer, RecordingDevice* recording) {
    TextureManager textures(renderer);
    std::srand(3);
    LogoSequence logo(renderer);
    logo.setup();
    double draws = 0, clipVertices = 0, clipTriangles = 0;
    for (auto _ : state) {
        if (recording)
            recording->clearCalls();
        if (logo.frame(kFrameMilliseconds, false)) {
            state.PauseTiming();
            logo.teardown();
            logo.setup();
            state.ResumeTiming();
        }
        if (recording)
            countFrame(*recording, draws, clipVertices, clipTriangles);
    }
    if (recording) {
        state.counters["draws"] = benchmark::Counter(draws, benchmark::Counter::kAvgIterations);
        state.counters["clipVertices"] =
            benchmark::Counter(clipVertices, benchmark::Counter::kAvgIterations);
        state.counters["clipTriangles"] =
            benchmark::Counter(clipTriangles, benchmark::Counter::kAvgIterations);
    }
}

bool openGl(benchmark::State& state, Renderer& renderer) {
    renderer.fullScreen = false;
    if (!enterBuildFolder() || renderer.createDevice(kWidth, kHeight, 2) != 1) {
        state.SkipWithError("no GL window of 1024 x 768 (run under xvfb-run with a larger screen)");
        return false;
    }
    return true;
}

void logoOnGl(benchmark::State& state) {
    GlDevice device;
    Renderer renderer(device);
    if (openGl(state, renderer))
        runSequence(state, renderer, nullptr);
}
BENCHMARK(logoOnGl)->Unit(benchmark::kMillisecond)->Iterations(kSequenceFrames)->UseRealTime();

void logoOnRecordingDevice(benchmark::State& state) {
    RecordingDevice device;
    Renderer renderer(device);
    if (!enterBuildFolder() || renderer.createDevice(kWidth, kHeight, 1) != 1) {
        state.SkipWithError("no recording device");
        return;
    }
    runSequence(state, renderer, &device);
}
BENCHMARK(logoOnRecordingDevice)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kSequenceFrames)
    ->UseRealTime();

// Sets the logo up with a fixed seed and plays it to half its spin.
void spinToMidway(LogoSequence& logo) {
    std::srand(3);
    logo.setup();
    while (logo.angle() > 360)
        logo.frame(kFrameMilliseconds, false);
}

// The same frame in mid-spin again and again (a step of 0 moves nothing):
// the heaviest part of the sequence, with rays across the screen.
void logoMidSpinOnGl(benchmark::State& state) {
    GlDevice device;
    Renderer renderer(device);
    if (!openGl(state, renderer))
        return;
    TextureManager textures(renderer);
    LogoSequence logo(renderer);
    spinToMidway(logo);
    for (auto _ : state)
        logo.frame(0, false);
}
BENCHMARK(logoMidSpinOnGl)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// The CPU vertex shading of one mid-spin frame alone: the three tube
// buffers and the two passes of the rays, turned a little further each
// time as in the spin, so that no frame repeats the last.
void logoVertexShading(benchmark::State& state) {
    RecordingDevice device;
    Renderer renderer(device);
    if (!enterBuildFolder() || renderer.createDevice(kWidth, kHeight, 1) != 1) {
        state.SkipWithError("no recording device");
        return;
    }
    TextureManager textures(renderer);
    LogoSequence logo(renderer);
    spinToMidway(logo);
    GeometryBuffer* buffers[] = {logo.tubeBuffer(0), logo.tubeBuffer(1), logo.tubeBuffer(2),
                                 logo.rayBuffer()};
    float angle = 0;
    for (auto _ : state) {
        device.clearCalls();
        Matrix4 spin;
        spin.rotateEuler(0, angle += 0.1f, 0);
        renderer.setWorld(spin);
        for (GeometryBuffer* buffer : buffers) {
            setWorldParam(*buffer, "WORLD");
            setViewProjParam(*buffer, "VIEWPROJ");
            drawGeometry(renderer, *buffer);
        }
    }
    double draws = 0, clipVertices = 0, clipTriangles = 0;
    countFrame(device, draws, clipVertices, clipTriangles);
    state.counters["clipVertices"] = clipVertices;
    state.counters["clipTriangles"] = clipTriangles;
}
BENCHMARK(logoVertexShading)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
