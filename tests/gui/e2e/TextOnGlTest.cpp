// A text drawn as screen sprites and as a world quad on real OpenGL and read
// back: it must land in its place, upright, in its colour, with its shadow
// offset the right way.
#include "device/gl/GlDevice.h"
#include "engine/Renderer.h"
#include "engine/texture/TextureManager.h"
#include "gui/Font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace {

constexpr int kWidth = 320, kHeight = 240;

// The box around the pixels of one colour.
struct Box {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1, count = 0;
    void add(int x, int y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        ++count;
    }
};

class TextOnGl : public ::testing::Test {
  protected:
    void SetUp() override {
        renderer.fullScreen = false;
        ASSERT_EQ(renderer.createDevice(kWidth, kHeight, 2), 1) << "no GL window";
        ASSERT_EQ(font.attach(renderer), 1);
        ASSERT_EQ(font.open(DEZZARO_TEST_FONT, 48), 1);
        for (float* c : {font.colour1, font.colour2}) {
            c[0] = 1;
            c[1] = c[2] = 0;
        }
        font.shadowColour[2] = 1;
        font.shadowDx = 4;
        font.shadowDy = 4;
        id = font.addTextUtf8("T", kNoText);
        ASSERT_GE(id, 0);
        font.uploadPages(-1);
    }

    // Red and blue pixels of the frame just drawn.
    void readBack(Box& red, Box& blue, int& redTopRows, int& redBottomRows) {
        std::vector<uint32_t> argb;
        int width = 0, height = 0;
        ASSERT_TRUE(device.readBackBuffer(argb, width, height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint32_t p = argb[static_cast<size_t>(y * width + x)];
                const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                if (r > 200 && g < 40 && b < 40)
                    red.add(x, y);
                else if (b > 200 && r < 40 && g < 40)
                    blue.add(x, y);
            }
        // The T's bar is at its top: count red pixels in the top and bottom
        // quarters of its box.
        redTopRows = redBottomRows = 0;
        const int quarter = (red.bottom - red.top) / 4;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint32_t p = argb[static_cast<size_t>(y * width + x)];
                if (((p >> 16) & 0xFF) <= 200 || ((p >> 8) & 0xFF) >= 40)
                    continue;
                if (y <= red.top + quarter)
                    ++redTopRows;
                else if (y >= red.bottom - quarter)
                    ++redBottomRows;
            }
    }

    GlDevice device;
    Renderer renderer{device};
    TextureManager textures{renderer};
    Font font;
    int id = -1;
};

} // namespace

TEST_F(TextOnGl, ScreenTextLandsInItsBoxUprightWithItsShadowBelowRight) {
    const TextSlot slot = *font.slotOf(id);
    ASSERT_TRUE(renderer.beginFrame());
    renderer.clear();
    font.drawText2D(id, 40, 30, 0, 0, 0, 0);
    renderer.endFrame();
    Box red, blue;
    int top = 0, bottom = 0;
    readBack(red, blue, top, bottom);
    ASSERT_GT(red.count, 50) << "the text shows in colour 1";
    EXPECT_GE(red.left, 40);
    EXPECT_LE(red.right, 40 + slot.width);
    EXPECT_GE(red.top, 30);
    EXPECT_LE(red.bottom, 30 + slot.height);
    EXPECT_GT(top, 2 * bottom) << "upright: the bar of the T is at the top";
    ASSERT_GT(blue.count, 20) << "the shadow shows where the text does not cover it";
    EXPECT_EQ(blue.right, red.right + 4);
    EXPECT_EQ(blue.bottom, red.bottom + 4);
    renderer.present();
}

TEST_F(TextOnGl, WorldTextLandsAtItsPlaceUprightWithItsShadowAboveRight) {
    const TextSlot slot = *font.slotOf(id);
    ASSERT_TRUE(renderer.beginFrame());
    renderer.clear();
    // One world unit per pixel, origin in the middle, y up. The renderer
    // negates the view's y column; this view undoes that.
    renderer.setProjectionMatrix(orthographicLH(kWidth, kHeight, 0, 100));
    Matrix4 view;
    view.scale(1, -1, 1);
    renderer.setView(view);
    renderer.setWorld(Matrix4{});
    font.drawText3D(id, -100, -50, 0, 0, 0, 0, 1, 10);
    renderer.endFrame();
    Box red, blue;
    int top = 0, bottom = 0;
    readBack(red, blue, top, bottom);
    ASSERT_GT(red.count, 50);
    const int left = kWidth / 2 - 100, baseline = kHeight / 2 + 50;
    EXPECT_GE(red.left, left - 1);
    EXPECT_LE(red.right, left + slot.width + 1);
    EXPECT_GE(red.top, baseline - slot.height - 1);
    EXPECT_LE(red.bottom, baseline + 1);
    EXPECT_GT(top, 2 * bottom) << "upright: the bar of the T is at the top";
    ASSERT_GT(blue.count, 20);
    EXPECT_NEAR(blue.right, red.right + 4, 1);
    EXPECT_NEAR(blue.top, red.top - 4, 1) << "y points up in the world";
    renderer.present();
}
