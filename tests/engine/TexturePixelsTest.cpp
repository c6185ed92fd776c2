#include "engine/texture/TexturePixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A picture whose texel at (x, y) reads (x, y, x + y, 255) on small sides.
std::vector<uint8_t> coordinatePicture(int width, int height) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgba.insert(rgba.end(), {static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                                     static_cast<uint8_t>(x + y), 255});
    return rgba;
}

TEST(TexturePixelsTest, NearestNeighbourSourceCoordinates) {
    struct Case {
        int sourceWidth, sourceHeight, size;
        int x, y;             // target texel
        int sourceX, sourceY; // the source pixel it takes
    } cases[] = {
        {200, 200, 100, 99, 99, 198, 198}, // halving takes every second pixel
        {5, 5, 3, 2, 2, 3, 3},             // x: 2 * (5 * 256 / 3) >> 8, y: 2 * 5 / 3
        {3, 3, 2, 1, 1, 1, 1},
        {100, 100, 3, 2, 1, 66, 33},
        {2, 2, 5, 4, 4, 1, 1},    // enlarging repeats pixels
        {40, 10, 8, 7, 7, 35, 8}, // not square: resampled to a square
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> picture = coordinatePicture(c.sourceWidth, c.sourceHeight);
        const std::vector<uint8_t> texels =
            resampleTexels(picture.data(), c.sourceWidth, c.sourceHeight, c.size, false);
        ASSERT_EQ(texels.size(), static_cast<size_t>(c.size * c.size * 4));
        const uint8_t* texel = &texels[(static_cast<size_t>(c.y) * c.size + c.x) * 4];
        EXPECT_EQ(texel[0], c.sourceX) << c.sourceWidth << "->" << c.size;
        EXPECT_EQ(texel[1], c.sourceY) << c.sourceWidth << "->" << c.size;
    }
}

// A one-texel-thin picture whose pixel i reads i as a 24-bit number in red,
// green and blue.
std::vector<uint8_t> numberedLine(int length) {
    std::vector<uint8_t> rgba(static_cast<size_t>(length) * 4);
    for (int i = 0; i < length; ++i) {
        uint8_t* p = &rgba[static_cast<size_t>(i) * 4];
        p[0] = uint8_t(i), p[1] = uint8_t(i >> 8), p[2] = uint8_t(i >> 16), p[3] = 255;
    }
    return rgba;
}

int numberAt(const std::vector<uint8_t>& texels, size_t texel) {
    const uint8_t* p = &texels[texel * 4];
    return p[0] | p[1] << 8 | p[2] << 16;
}

// Sides so long that the source coordinate's products leave 32 bits:
// 8400000 x 256 for the fixed-point step along x, 1023 x 3000000 along y.
TEST(TexturePixelsTest, LongSidesResampleWithoutOverflow) {
    const std::vector<uint8_t> wide = numberedLine(8400000);
    const std::vector<uint8_t> across = resampleTexels(wide.data(), 8400000, 1, 4, false);
    EXPECT_EQ(numberAt(across, 3), 6300000); // 3 * (8400000 * 256 / 4) >> 8

    const std::vector<uint8_t> tall = numberedLine(3000000);
    const std::vector<uint8_t> down = resampleTexels(tall.data(), 1, 3000000, 1024, false);
    EXPECT_EQ(numberAt(down, size_t{1023} * 1024), 2997070); // 1023 * 3000000 / 1024
}

TEST(TexturePixelsTest, OrderedDither) {
    struct Case {
        int value, lowBits, position, expected;
    } cases[] = {
        {0x0B, 3, 0, 0x10}, // low bits 3: row (1, 1, 0, 1)
        {0x0B, 3, 1, 0x10}, {0x0B, 3, 2, 0x08}, {0x0B, 3, 3, 0x10},
        {0x0E, 3, 2, 0x10}, // low bits 6, capped at 4: every position rounds up
        {0x09, 3, 1, 0x08}, // low bits 1: row (1, 0, 0, 0)
        {0x10, 3, 0, 0x10}, // no low bits: unchanged
        {0xFF, 3, 0, 0xFF}, // rounding up past 255 is clamped
        {0x06, 2, 3, 0x08}, // green, low bits 2: row (1, 0, 0, 1)
        {0x06, 2, 1, 0x04}, {0xFF, 2, 0, 0xFF}, {0xFF, 2, 2, 0xFC},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ditherValue(static_cast<uint8_t>(c.value), c.lowBits, c.position), c.expected)
            << c.value << " " << c.lowBits << " " << c.position;

    // The position comes from the source pixel: halving reads only even
    // columns and rows, so every texel takes position 0.
    std::vector<uint8_t> picture(4 * 4 * 4, 0x0B);
    const std::vector<uint8_t> texels = resampleTexels(picture.data(), 4, 4, 2, true);
    for (size_t i = 0; i < texels.size(); i += 4) {
        EXPECT_EQ(texels[i], 0x10);     // red
        EXPECT_EQ(texels[i + 1], 0x0C); // green: low bits 3, row (1, 1, 0, 1)
        EXPECT_EQ(texels[i + 3], 0x0B); // alpha is left alone
    }
}

TEST(TexturePixelsTest, PackingFormulas) {
    const uint8_t colour[4] = {0x80, 0x40, 0x20, 0xF0};
    const uint8_t white[4] = {255, 255, 255, 255};
    EXPECT_EQ(packTexel(PixelFormat::R5G6B5, colour), 0x8204u);
    EXPECT_EQ(packTexel(PixelFormat::R5G6B5, white), 0xFFFFu);
    EXPECT_EQ(packTexel(PixelFormat::X1R5G5B5, colour), 0x4104u);
    EXPECT_EQ(packTexel(PixelFormat::X1R5G5B5, white), 0x7FFFu);
    EXPECT_EQ(packTexel(PixelFormat::A4R4G4B4, colour), 0xF842u);
    EXPECT_EQ(packTexel(PixelFormat::A8R8G8B8, colour), 0xF0804020u);
    EXPECT_EQ(packTexel(PixelFormat::X8R8G8B8, colour), 0xF0804020u);
}

TEST(TexturePixelsTest, MipChain) {
    EXPECT_EQ(textureLevelCount(64, true), 7);
    EXPECT_EQ(textureLevelCount(64, false), 1);
    EXPECT_EQ(textureLevelCount(1, true), 1);
    EXPECT_EQ(textureLevelCount(100, true), 7); // 100, 50, 25, 12, 6, 3, 1

    // Texel value = 10 * y + x on every channel of a 4 x 4 level.
    std::vector<uint8_t> level;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            level.insert(level.end(), 4, static_cast<uint8_t>(10 * y + x));
    const std::vector<uint8_t> half = halveLevel(level, 4);
    ASSERT_EQ(half.size(), 2u * 2 * 4);
    // (0, 0): left and above missing, so the centre counts six times:
    // (6 * 0 + 1 + 10) / 8.
    EXPECT_EQ(half[0], 1);
    // (1, 1) around (2, 2) = 22: (4 * 22 + 21 + 23 + 12 + 32) / 8 = 22.
    EXPECT_EQ(half[(1 * 2 + 1) * 4], 22);
    // (1, 0) around (2, 0) = 2, above missing: (5 * 2 + 1 + 3 + 12) / 8 = 3.
    EXPECT_EQ(half[1 * 4 + 3], 3);
}

} // namespace
