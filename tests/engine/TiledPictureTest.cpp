/*
 * Checks how a picture given as RGBA bytes is cut into square textures and drawn back as scaled
 * sprites. Each test builds the tiles first, then looks at the texels kept by the texture manager
 * or at the calls and vertices the device has recorded. Draw counts hold only from the last
 * clearCalls, so that call comes between building and drawing.
 */
#include "engine/texture/TiledPicture.h"
#include "RendererFixture.h"
#include "engine/texture/TextureManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct TiledPictureTest : RendererFixture {
    void SetUp() override {
        RendererFixture::SetUp();
        // Set before any tile is built, so that the tiles come out as A8R8G8B8 and an alpha such
        // as 200 can be compared exactly.
        renderer.setOption("Texture : 32bits", 1);
        device.clearCalls();
    }

    // Texel (x, y) of a tile as packed ARGB.
    uint32_t texel(int slot, int x, int y, int tileSize) const {
        return recordedTexel(*textures.texture(slot), x, y, tileSize);
    }

    // The sprite vertices of the last drawSprite.
    std::vector<SpriteVertex> lastSprite() const {
        // Needs a draw beforehand, as four vertices are copied without a size check. Vertex 0 is
        // the top left corner and vertex 2 the opposite one.
        std::vector<SpriteVertex> quad(4);
        std::memcpy(quad.data(), device.lastUpVertices().data(), sizeof(SpriteVertex) * 4);
        return quad;
    }

    // Declared before the picture, which holds on to it and so must be destroyed first.
    TextureManager textures{renderer};
    TiledPicture picture{textures};
};

TEST_F(TiledPictureTest, CutsTilesAndPadsWithOpaqueBlack) {
    // 5 x 3 pixels, each (x, y, 7, 200), in tiles of 4.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            pixels.insert(pixels.end(), {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7, 200});
    ASSERT_TRUE(picture.buildTiles(pixels.data(), 5, 3, 4));
    EXPECT_EQ(picture.columns(), 2);
    EXPECT_EQ(picture.rows(), 1);
    const int right = picture.tileSlot(1, 0);
    EXPECT_EQ(texel(picture.tileSlot(0, 0), 3, 2, 4), packArgb(200, 3, 2, 7));
    EXPECT_EQ(texel(right, 0, 1, 4), packArgb(200, 4, 1, 7));
    EXPECT_EQ(texel(right, 1, 1, 4), packArgb(255, 0, 0, 0)) << "right of the picture";
    EXPECT_EQ(texel(right, 0, 3, 4), packArgb(255, 0, 0, 0)) << "below the picture";
    EXPECT_EQ(textures.texture(right)->deviceTexture->levelDescription(0).format,
              PixelFormat::A8R8G8B8);

    // Building again replaces the tiles.
    ASSERT_TRUE(picture.buildTiles(pixels.data(), 5, 3, 2));
    // Tiles of 2 give 3 columns and 2 rows. The two tiles of the first build are gone, and the
    // refused size 0 below also leaves none behind.
    EXPECT_EQ(textures.textureCount(), 3 * 2);
    EXPECT_FALSE(picture.buildTiles(pixels.data(), 5, 3, 0));
    EXPECT_EQ(textures.textureCount(), 0);
}

TEST_F(TiledPictureTest, DrawsScaledTilesClippedToThePicture) {
    std::vector<uint8_t> pixels(300 * 200 * 4, 90);
    ASSERT_TRUE(picture.buildTiles(pixels.data(), 300, 200, 128));
    ASSERT_EQ(picture.columns(), 3);
    ASSERT_EQ(picture.rows(), 2);
    device.clearCalls();

    // Twice the size, centred horizontally: x moves by (600 - 300) / 2.
    picture.drawTiles(10, 20, 600, 400, true, false);
    EXPECT_EQ(device.count(DeviceCall::DrawPrimitiveUp), 6);
    EXPECT_EQ(device.textureStageState(0, TextureStageState::ColorOp),
              stateValue(TextureOp::Modulate));
    // The last tile starts at (256, 128) of the picture and shows 44 x 72 of its 128 x 128.
    const std::vector<SpriteVertex> quad = lastSprite();
    // The shift of 150 is not doubled, only the tile's own start is: 10 + 150 + 512 = 672.
    EXPECT_FLOAT_EQ(quad[0].x, 10 + 150 + 256 * 2);
    EXPECT_FLOAT_EQ(quad[0].y, 20 + 128 * 2);
    EXPECT_FLOAT_EQ(quad[2].x - quad[0].x, 44 * 2);
    EXPECT_FLOAT_EQ(quad[2].y - quad[0].y, 72 * 2);
    EXPECT_FLOAT_EQ(quad[2].u, 44.0f / 128);
    EXPECT_FLOAT_EQ(quad[2].v, 72.0f / 128);
    EXPECT_EQ(device.texture(0), textures.texture(picture.tileSlot(2, 1))->deviceTexture.get());
}

} // namespace
