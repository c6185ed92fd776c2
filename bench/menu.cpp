// Loading a menu (script and texts) and hit-testing its elements.
#include "device/recording/RecordingDevice.h"
#include "engine/Renderer.h"
#include "engine/texture/TextureManager.h"
#include "gui/GuiLog.h"
#include "gui/MenuSystem.h"
#include "tests/engine/Scene3dsFixture.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// A log sink that drops its messages, so that printing does not enter the timings.
void quiet(const char*) {}

// A working directory of its own, with data/ holding a flat square model.
struct MenuBench {
    // Moves the whole process into the new folder, so the relative data/ paths used by the
    // benchmarks resolve there. The old folder is noted before the move for the destructor to
    // return to.
    MenuBench() {
        char pattern[] = "/tmp/dezzaro-bench-XXXXXX";
        directory = mkdtemp(pattern);
        previous = std::filesystem::current_path();
        std::filesystem::current_path(directory);
        std::filesystem::create_directory("data");
        Scene3dsFixture model;
        model.addMesh("square", {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {},
                      {{0, 1, 2}, {0, 2, 3}});
        model.save("data/square.3ds");
        renderer.createDevice(1024, 768, 1);
        setGuiLogSink(quiet);
    }
    // Goes back first, so that the process is not left standing in a folder that has been deleted.
    ~MenuBench() {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(directory);
    }
    std::string directory;
    std::filesystem::path previous;
    RecordingDevice device;
    Renderer renderer{device};
    TextureManager textures{renderer};
};

// About the size of the game's menu: 500 elements placed, coloured and
// parented, 40 animations of 5 tracks, 400 actions, 300 labels.
void writeMenu() {
    std::ofstream script("data/menu.lub");
    script << "createCamera('CAMERA', 1, 1000, 0, 45) setPosition(0, 0, 200)\n"
              "createLight('LIGHT', 0, 0, 10000) setPosition(0, 100, 300)\n"
              "createNull('MENU')\n";
    // The first test wins, so multiples of 35 are options: 100 options, 57 texts and 343 buttons.
    for (int i = 0; i < 500; ++i) {
        const char* create = i % 5 == 0   ? "createOption"
                             : i % 7 == 0 ? "createText"
                                          : "createButton";
        // A grid of 20 to a row, by integer division: element 47 is in column 7 of row 2, at x = 7
        // * 30 - 300 = -90 and y = 2 * 20 - 250 = -210.
        script << create << "('E" << i << "') loadMesh('data/square.3ds') setFather('MENU') "
               << "setPosition(" << i % 20 * 30 - 300 << ", " << i / 20 * 20 - 250
               << ", 0) setColor(1, 1, 1, 1)\n";
    }
    // Animation a drives elements 5a to 5a + 4, so the 40 animations cover E0 to E199 without
    // sharing any.
    for (int a = 0; a < 40; ++a) {
        script << "setAnimation('A" << a << "', 5, 1000, 0)\n";
        for (int t = 0; t < 5; ++t)
            script << "animate('E" << a * 5 + t << "') setCurve('COLOR_A', 2) "
                   << "addKeyFrame(0, 'COLOR_A', 0, 'LINEAR') "
                   << "addKeyFrame(1000, 'COLOR_A', 1, 'SMOOTH')\n";
        script << "endAnim()\n";
    }
    // Odd numbers store MENU and even ones start an animation: 43 gives ACTION_STORE, 42 gives
    // ACTION_ANIM on A2.
    for (int i = 0; i < 400; ++i)
        script << "catchEvent('EVENT_STATE_PRESS', 'E" << i % 500 << "') loadAction('"
               << (i % 2 ? "ACTION_STORE" : "ACTION_ANIM") << "', '"
               << (i % 2 ? "MENU" : "A" + std::to_string(i % 40)) << "', 1)\n";
    std::ofstream texts("data/menu.txt", std::ios::binary);
    const std::u16string bom = u"\uFEFF";
    // The mark's two bytes come out in the machine's own order, which on a little-endian one is FF
    // FE and agrees with the low-byte-first text below.
    texts.write(reinterpret_cast<const char*>(bom.data()), 2);
    for (int i = 0; i < 300; ++i) {
        const std::string line =
            "E" + std::to_string(i) + "=\"Label " + std::to_string(i) + "\"\r\n";
        // Widens each character to UTF-16 by adding a zero high byte, which holds only because the
        // lines are plain ASCII.
        for (char c : line)
            texts << c << '\0';
    }
}

void BM_LoadMenuScriptAndTexts(benchmark::State& state) {
    MenuBench bench;
    // Needs the working folder that bench has just entered. Both files are closed, and so fully
    // written, when it returns.
    writeMenu();
    for (auto _ : state) {
        // A new menu for each iteration, so every load starts from nothing; its construction and
        // destruction are part of the time.
        MenuSystem menu;
        menu.setRenderer(bench.renderer);
        menu.loadScript("data/menu.lub", "data/menu.txt");
        benchmark::DoNotOptimize(menu.elements().size());
    }
}
BENCHMARK(BM_LoadMenuScriptAndTexts)->Unit(benchmark::kMillisecond);

// The game's own menu, when the benchmark runs where the assembled data is
// (build/); skipped elsewhere.
void BM_LoadGameMenu(benchmark::State& state) {
    if (!std::filesystem::exists("data/menu.lub")) {
        state.SkipWithError("no data/menu.lub in the working directory");
        return;
    }
    // No MenuBench here: it would change to a temporary folder, away from the data/ just checked.
    RecordingDevice device;
    Renderer renderer(device);
    renderer.createDevice(1024, 768, 1);
    TextureManager textures(renderer);
    setGuiLogSink(quiet);
    for (auto _ : state) {
        MenuSystem menu;
        menu.setRenderer(renderer);
        menu.loadScript("./data/menu.lub", "./data/menu.txt");
        benchmark::DoNotOptimize(menu.elements().size());
    }
}
BENCHMARK(BM_LoadGameMenu)->Unit(benchmark::kMillisecond);

// One pointer move over 200 buttons: each casts its ray and tests its model.
void BM_HitTest200Elements(benchmark::State& state) {
    MenuBench bench;
    std::ofstream script("data/hits.lub");
    script << "createCamera('CAMERA', 1, 1000, 0, 45) setPosition(0, 0, 200)\n";
    // Rows of 20 at a spacing of 25, wider than the model's side of 20, so neighbours in a row
    // leave a gap.
    for (int i = 0; i < 200; ++i)
        script << "createButton('B" << i << "') loadMesh('square.3ds') setPosition("
               << i % 20 * 25 - 250 << ", " << i / 20 * 25 - 125 << ", 0)\n";
    // The stream stays in scope during the load, so it is closed by hand; text still in its buffer
    // would be missing from the file.
    script.close();
    MenuSystem menu;
    menu.setRenderer(bench.renderer);
    menu.loadScript("data/hits.lub", "");
    menu.update(0);
    menu.draw();
    int x = 0;
    for (auto _ : state) {
        // The mask sweeps the pointer from 400 to 655 and then starts again, so each iteration is
        // a real move along the middle height of the 768-line screen.
        menu.mouseMove(400 + (x++ & 255), 384);
        menu.dispatchEvents();
    }
}
BENCHMARK(BM_HitTest200Elements)->Unit(benchmark::kMicrosecond);

} // namespace
