#include "app/TitlePicture.h"
#include "device/recording/RecordingDevice.h"
#include "engine/texture/TextureManager.h"

#include <gtest/gtest.h>

namespace {

int tilesPresent(const TextureManager& textures) {
    int count = 0;
    for (int slot = TitlePicture::kFirstSlot; slot < TitlePicture::kFirstSlot + 25; ++slot)
        count += textures.texture(slot) != nullptr;
    return count;
}

// The tiles cover the screen for the sizes the game offers; any other width
// shows nothing, yet the picture still takes its 300 steps.
TEST(TitlePictureTest, TilesPerScreenWidthAndThreeHundredSteps) {
    const struct {
        int width, height, tiles;
    } cases[] = {{640, 480, 6}, {800, 600, 12}, {1024, 768, 12}, {1280, 1024, 20}, {1152, 864, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        RecordingDevice device;
        device.setup.windowModeList = WindowModeList::AnySize;
        Renderer renderer(device);
        TextureManager textures(renderer);
        ASSERT_EQ(renderer.createDevice(c.width, c.height, 1), 1);
        TitlePicture title(textures);
        title.setPicture(std::vector<uint8_t>(size_t(800) * 600 * 4, 200));
        int steps = 1;
        EXPECT_FALSE(title.step());
        EXPECT_EQ(tilesPresent(textures), c.tiles);
        while (!title.step() && steps < 1000)
            ++steps;
        EXPECT_NEAR(steps + 1, 300, 1);
        EXPECT_EQ(tilesPresent(textures), 0) << "the end gives the tiles back";
    }
}

TEST(TitlePictureTest, FadesInHoldsAndFadesOut) {
    RecordingDevice device;
    Renderer renderer(device);
    TextureManager textures(renderer);
    ASSERT_EQ(renderer.createDevice(800, 600, 1), 1);
    TitlePicture title(textures);
    const struct {
        int step;
        float alpha;
    } expected[] = {{0, 0}, {50, 0.5f}, {100, 1}, {150, 1}, {200, 1}, {250, 0.5f}};
    int step = 0;
    for (const auto& e : expected) {
        for (; step < e.step; ++step)
            title.step();
        EXPECT_NEAR(title.alpha(), e.alpha, 0.02f) << "step " << e.step;
    }
}

TEST(TitlePictureTest, ASkippedPictureGivesItsTilesBackWhenReleased) {
    RecordingDevice device;
    Renderer renderer(device);
    TextureManager textures(renderer);
    ASSERT_EQ(renderer.createDevice(800, 600, 1), 1);
    TitlePicture title(textures);
    title.step();
    ASSERT_EQ(tilesPresent(textures), 12);
    title.release();
    EXPECT_EQ(tilesPresent(textures), 0);
    title.release();
}

} // namespace
