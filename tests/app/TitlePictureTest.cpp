#include "app/TitlePicture.h"
#include "device/recording/RecordingDevice.h"
#include "device/recording/RecordingResources.h"
#include "engine/texture/TextureManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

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

// Red climbs 16 a column and green 16 a row, each starting again every 16
// pixels; blue is flat. Bilinear sampling gives back the slope between
// neighbours, so a wrong weight, side or edge shows in the value.
std::vector<uint8_t> rampPicture() {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < TitlePicture::kHeight; ++y)
        for (int x = 0; x < TitlePicture::kWidth; ++x)
            rgba.insert(rgba.end(), {uint8_t(x % 16 * 16), uint8_t(y % 16 * 16), 100, 255});
    return rgba;
}

// The screen pixel (x, y) as packed ARGB, read from the tile that holds it;
// 0xDEADBEEF when that tile is missing.
uint32_t screenPixel(const TextureManager& textures, int x, int y) {
    const int slot =
        TitlePicture::kFirstSlot + y / TitlePicture::kTile * 5 + x / TitlePicture::kTile;
    const Texture* tile = textures.texture(slot);
    if (!tile)
        return 0xDEADBEEF;
    const auto& bytes = dynamic_cast<const RecordedTexture&>(*tile->deviceTexture).levelBytes(0);
    uint32_t argb;
    std::memcpy(
        &argb,
        &bytes[size_t(y % TitlePicture::kTile * TitlePicture::kTile + x % TitlePicture::kTile) * 4],
        4);
    return argb;
}

// Screen (x, y) samples the picture at (x * 800 / width, y * 600 / height).
// A window of 640 x 448 (six tiles) scales x by 1.25 and y by 1.34, so each
// axis shows its own step.
TEST(TitlePictureTest, ThePictureIsResampledBilinearlyToTheScreen) {
    RecordingDevice device;
    device.setup.windowModeList = WindowModeList::AnySize;
    Renderer renderer(device);
    renderer.setOption("Texture : 32bits", 1);
    TextureManager textures(renderer);
    ASSERT_EQ(renderer.createDevice(640, 448, 1), 1);
    TitlePicture title(textures);
    title.setPicture(rampPicture());
    title.step();
    const struct {
        int x, y;
        uint32_t argb;
    } pixels[] = {
        // (1.25, 2.68): red 16 + 16 * 0.25, green 32 + 16 * 0.68 rounded.
        {1, 2, 0xFF142B64},
        // Source row 598.66: the last two rows take no vertical step.
        {1, 447, 0xFF146064},
        // Source column 798.75 still steps right.
        {639, 2, 0xFFEC2B64},
        // The tiles reach beyond the screen, and are black there.
        {640, 10, 0xFF000000},
        {10, 448, 0xFF000000},
    };
    for (const auto& pixel : pixels) {
        const uint32_t shown = screenPixel(textures, pixel.x, pixel.y);
        EXPECT_EQ(shown, pixel.argb)
            << std::hex << shown << std::dec << " at " << pixel.x << ", " << pixel.y;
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
