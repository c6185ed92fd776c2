// Frames per second of the intro at 1024 x 768 on the OpenGL device,
// CPU vertex shading of the tubes and rays included. Needs a display (run
// it under xvfb-run for llvmpipe); the items per second, in wall time, are
// the frame rate.
#include "device/gl/GlDevice.h"
#include "engine/Renderer.h"
#include "engine/texture/TextureManager.h"
#include "logo/LogoSequence.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void logoFrames(benchmark::State& state) {
    GlDevice device;
    Renderer renderer(device);
    renderer.fullScreen = false;
    if (!renderer.createDevice(1024, 768, 2)) {
        state.SkipWithError("no GL window");
        return;
    }
    TextureManager textures(renderer);
    std::srand(3);
    LogoSequence logo(renderer);
    logo.setup();
    for (auto _ : state) {
        // Sixteen milliseconds a frame; the sequence starts again when it ends.
        if (logo.frame(16, false)) {
            state.PauseTiming();
            logo.teardown();
            logo.setup();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(logoFrames)->Unit(benchmark::kMillisecond)->MinTime(5.0)->UseRealTime();

} // namespace
