#include "app/screens/IntroScreen.h"
#include "app/screens/ScreenManager.h"
#include "device/recording/RecordingDevice.h"
#include "engine/Renderer.h"
#include "engine/texture/TextureManager.h"

#include <gtest/gtest.h>

namespace {

struct IntroScreenTest : ::testing::Test {
    void SetUp() override {
        ASSERT_EQ(renderer.createDevice(800, 600, 1), 1);
        screens.add(AppState::Starting, intro);
    }

    // Frames of 40 ms until the intro asks for the menus; -1 when it never
    // does within a minute.
    int framesToEnd() {
        for (int frame = 1; frame <= 1500; ++frame) {
            intro.update(40);
            intro.draw();
            if (screens.applyChange())
                return frame;
        }
        return -1;
    }

    RecordingDevice device;
    Renderer renderer{device};
    TextureManager textures{renderer};
    ScreenManager screens;
    IntroScreen intro{renderer, screens};
};

// Untouched, the intro plays to the end of its fade: the spin of 5.76 s
// and the fade of 2.56 s, 208 frames of 40 ms after the first, which sets
// it up.
TEST_F(IntroScreenTest, PlaysToItsEndThenTheMenusFollow) {
    EXPECT_EQ(framesToEnd(), 1 + 208 + 1);
    EXPECT_EQ(screens.state(), AppState::Menu);
}

// A key pressed or released, or a click, ends it on the next frame; the
// pointer moving does not.
TEST_F(IntroScreenTest, AKeyOrAClickEndsItOnTheNextFrame) {
    const struct {
        const char* what;
        Uint8 type;
        bool skips;
    } cases[] = {{"key down", SDL_KEYDOWN, true},
                 {"key up", SDL_KEYUP, true},
                 {"click", SDL_MOUSEBUTTONDOWN, true},
                 {"button released", SDL_MOUSEBUTTONUP, false},
                 {"motion", SDL_MOUSEMOTION, false}};
    for (const auto& c : cases) {
        ScreenManager manager;
        IntroScreen screen{renderer, manager};
        manager.add(AppState::Starting, screen);
        screen.update(40);
        screen.draw();
        SDL_Event event{};
        event.type = c.type;
        screen.handleEvent(event);
        screen.update(40);
        screen.draw();
        EXPECT_EQ(manager.changePending(), c.skips) << c.what;
    }
}

} // namespace
