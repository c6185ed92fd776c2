// The renderer's CPU cost per frame, measured against the recording device
// so that no driver time is counted.
#include "engine/Renderer.h"
#include "device/recording/RecordingDevice.h"
#include "engine/StateSwitch.h"

#include <benchmark/benchmark.h>

namespace {
void frameOfSprites(benchmark::State& state) {
    RecordingDevice device;
    Renderer renderer(device);
    // Without a device there is nothing to draw on, so the benchmark is reported as failed before
    // its loop.
    if (!renderer.createDevice(1024, 768, 1)) {
        state.SkipWithError("no device");
        return;
    }
    const int sprites = static_cast<int>(state.range(0));
    for (auto _ : state) {
        device.clearCalls();
        renderer.beginFrame();
        renderer.clear();
        renderer.setState(StateCategory::Blending, StateSetting::BlendAlpha);
        for (int i = 0; i < sprites; ++i) {
            // Twenty sprites a row, 50 apart across and 70 down: sprite 45 lands at x 250, y 140.
            // The 200 sprites registered below fill ten rows and stay within 1024x768.
            float x = static_cast<float>(i % 20) * 50, y = static_cast<float>(i / 20) * 70;
            renderer.drawSpriteRGBA(x, y, 48, 64, 0, 0, 1, 1, 1, 0.5f, 0.25f, 0.75f);
        }
        renderer.endFrame();
        renderer.present();
        benchmark::DoNotOptimize(device.calls().data());
    }
    // Counts sprites rather than frames, so the rate reads as sprites per second.
    state.SetItemsProcessed(state.iterations() * sprites);
}
} // namespace

BENCHMARK(frameOfSprites)->Arg(200)->Unit(benchmark::kMicrosecond);
