/*
 * Writes small PNG files byte by byte, loads them with loadTextureFile() and compares single
 * texels of the resulting textures with the source pixels. The loader is given only the renderer,
 * yet its slots are looked up in the fixture's TextureManager, so that manager has to exist before
 * a load. Pictures with alpha should end in A8R8G8B8 and the others in X8R8G8B8.
 */
#include "PngTestFiles.h"

#include "RendererFixture.h"
#include "engine/texture/TextureFile.h"
#include "engine/texture/TextureManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the loader opens it. Binary mode keeps bytes of value 10 from being changed on Windows.
void writeFile(const char* name, const Bytes& bytes) {
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Rows of `pixels`, each behind filter byte 0.
Bytes scanlines(const Bytes& pixels, int height) {
    // The size must divide evenly by a height above zero. For the 2 x 2 RGBA picture, 16 / 2 gives
    // 8 bytes a row, or 9 with the filter byte.
    const size_t rowBytes = pixels.size() / height;
    Bytes rows;
    for (int y = 0; y < height; ++y) {
        rows.push_back(0);
        rows.insert(rows.end(), pixels.begin() + y * rowBytes, pixels.begin() + (y + 1) * rowBytes);
    }
    return rows;
}

struct TextureFileTest : RendererFixture {
    void SetUp() override {
        RendererFixture::SetUp();
        // With 32 bits a texel keeps each channel exactly. In 16 bits, values as small as 1 to 16
        // would lose their low bits.
        renderer.setOption("Texture : 32bits", 1);
    }

    // The slot must hold a texture, as the pointer is used unchecked. The tests therefore assert
    // on the slot number first.
    uint32_t texel(int slot, int x, int y) const {
        const Texture* texture = textures.texture(slot);
        return recordedTexel(*texture, x, y, texture->width);
    }
    PixelFormat formatOf(int slot) const {
        return textures.texture(slot)->deviceTexture->levelDescription(0).format;
    }

    TempDir directory;
    TextureManager textures{renderer};
};

TEST_F(TextureFileTest, ThirtyTwoBitPicturesKeepTheirAlpha) {
    const Bytes rgba = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    writeFile(
        "rgba.png",
        PngTestFile().header(2, 2, 6).chunk("IDAT", storedZlib(scanlines(rgba, 2))).end().bytes());
    const int slot = loadTextureFile(renderer, "rgba.png");
    ASSERT_GE(slot, 0);
    EXPECT_EQ(textures.texture(slot)->width, 2);
    EXPECT_EQ(formatOf(slot), PixelFormat::A8R8G8B8);
    // Pixel (1, 0) is the second group of four bytes, 5, 6, 7, 8. packArgb() takes alpha first,
    // hence 8 in front.
    EXPECT_EQ(texel(slot, 1, 0), packArgb(8, 5, 6, 7));
    EXPECT_EQ(texel(slot, 0, 1), packArgb(12, 9, 10, 11));
}

TEST_F(TextureFileTest, TwentyFourBitAndOtherPicturesAreOpaque) {
    // 4 x 2 RGB, (x, y, 50): the texture is 4 x 4, resampled from the rows.
    Bytes rgb;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            rgb.insert(rgb.end(), {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 50});
    writeFile(
        "wide.png",
        PngTestFile().header(4, 2, 2).chunk("IDAT", storedZlib(scanlines(rgb, 2))).end().bytes());
    const int wide = loadTextureFile(renderer, "wide.png");
    ASSERT_GE(wide, 0);
    EXPECT_EQ(textures.texture(wide)->width, 4);
    EXPECT_EQ(formatOf(wide), PixelFormat::X8R8G8B8);
    // Target row 3 takes source row 3 * 2 / 4 = 1, while x is unchanged at 3. Alpha is filled with
    // 255, as the file has none.
    EXPECT_EQ(texel(wide, 3, 3), packArgb(255, 3, 1, 50));

    // A palette picture is converted, not refused.
    writeFile("palette.png", PngTestFile()
                                 .header(2, 2, 3)
                                 .chunk("PLTE", {200, 100, 0, 0, 100, 200})
                                 .chunk("IDAT", storedZlib(scanlines({0, 1, 1, 0}, 2)))
                                 .end()
                                 .bytes());
    const int palette = loadTextureFile(renderer, "palette.png");
    ASSERT_GE(palette, 0);
    EXPECT_EQ(formatOf(palette), PixelFormat::X8R8G8B8);
    // The index rows are 0, 1 and 1, 0. Pixel (1, 0) therefore has index 1, the second palette
    // entry, and (1, 1) has index 0, the first.
    EXPECT_EQ(texel(palette, 1, 0), packArgb(255, 0, 100, 200));
    EXPECT_EQ(texel(palette, 1, 1), packArgb(255, 200, 100, 0));
}

TEST_F(TextureFileTest, MissingFileIsReported) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(loadTextureFile(renderer, "missing.png"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Texture not found : missing.png\n");
    // A failed load takes no slot, so the table is still empty.
    EXPECT_EQ(textures.textureCount(), 0);
}

} // namespace
