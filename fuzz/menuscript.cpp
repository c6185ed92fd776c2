// Runs arbitrary text as a menu script, then a few frames of the menu it
// built with pointer and key input. Scripts that loop forever, allocate
// without bound or call the bindings with any arguments must end with a
// message, never a crash. Precompiled chunks (first byte 27) are refused by
// the script state, since Lua trusts its bytecode: they are run too, to
// see that they are refused before Lua reads them.
#include "device/recording/RecordingDevice.h"
#include "engine/Renderer.h"
#include "engine/texture/TextureManager.h"
#include "gui/GuiLog.h"
#include "gui/MenuSystem.h"

#include <fstream>
#include <string>
#include <unistd.h>

namespace {

void quiet(const char*) {}

struct Headless {
    Headless() {
        renderer.createDevice(1024, 768, 1);
        setGuiLogSink(quiet);
    }
    RecordingDevice device;
    Renderer renderer{device};
    TextureManager textures{renderer};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Headless headless;
    static const std::string path = "/tmp/dezzaro-fuzz-menuscript-" + std::to_string(getpid());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    MenuSystem menu;
    menu.setRenderer(headless.renderer);
    // A tenth of the game's budget keeps each run short.
    menu.runScript(path, nullptr, 2'000'000);
    for (int frame = 0; frame < 3; ++frame) {
        menu.update(16);
        menu.draw();
        menu.mouseMove(512, 384);
        menu.mouseDown(512, 384, 0);
        menu.mouseUp(512 + frame, 384, 0);
        menu.keyDown('a');
        menu.keyDown(frame == 2 ? 27 : 13);
    }
    while (!menu.popStoredMessage().name.empty()) {
    }
    return 0;
}
