#include "app/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowPlacementTest, TheWindowFitsTheDesktop) {
    struct Case {
        ScreenSize wanted, desktop, expected;
    };
    const Case cases[] = {
        {{1280, 1024}, {1920, 1080}, {1280, 1024}}, // fits as it is
        {{1024, 768}, {1024, 768}, {1024, 768}},    // exactly the desktop
        {{1280, 1024}, {1024, 768}, {1024, 768}},   // the next size down
        {{1280, 1024}, {1280, 800}, {1024, 768}},   // too tall only
        {{1280, 1024}, {1000, 768}, {800, 600}},    // too wide only
        {{1024, 768}, {1023, 768}, {800, 600}},
        {{800, 600}, {640, 480}, {640, 480}}, // shrunk in its own shape
        {{1280, 1024}, {640, 480}, {600, 480}},
        {{1280, 1024}, {0, 0}, {1280, 1024}}, // a desktop of unknown size
    };
    for (const Case& c : cases) {
        const ScreenSize got = fitWindow(c.wanted, c.desktop);
        EXPECT_EQ(got.width, c.expected.width)
            << c.wanted.width << "x" << c.wanted.height << " on " << c.desktop.width;
        EXPECT_EQ(got.height, c.expected.height)
            << c.wanted.width << "x" << c.wanted.height << " on " << c.desktop.width;
    }
}

} // namespace
