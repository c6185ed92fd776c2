/*
 * Turns an RGBA picture into the texels of a device texture. resampleTexels makes the square top
 * level, halveLevel makes a smaller level from the one before it, and packTexel encodes one texel
 * for the device. The functions share no state and do not check their arguments, so sizes must be
 * positive and buffers large enough.
 */
#include "engine/texture/TexturePixels.h"

#include <algorithm>

namespace {

// Rows by the value's low bits (capped at 4), columns by the pixel position.
const uint8_t kDitherTable[5][4] = {
    {0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 1}, {1, 1, 0, 1}, {1, 1, 1, 1},
};

} // namespace

int textureLevelCount(int size, bool mipmaps) {
    int levels = 1;
    if (mipmaps)
        for (int side = size; side > 1; side >>= 1)
            ++levels;
    return levels;
}

uint8_t ditherValue(uint8_t value, int lowBits, int position) {
    const int mask = (1 << lowBits) - 1;
    const int row = std::min(value & mask, 4);
    // Goes down or up to a multiple of 2^lowBits: 10 with 3 low bits uses row 2, which gives 16 at
    // position 0 and 8 at position 1. The cap matters near the top, where 248 + 8 would wrap to 0.
    return static_cast<uint8_t>(
        std::min(255, (value & ~mask) + kDitherTable[row][position] * (mask + 1)));
}

std::vector<uint8_t> resampleTexels(const uint8_t* rgba, int sourceWidth, int sourceHeight,
                                    int size, bool dither) {
    std::vector<uint8_t> texels(static_cast<size_t>(size) * size * 4);
    // Rounded down, so x * step >> 8 stays below sourceWidth: 3 pixels into 2 texels give step 384
    // and columns 0 and 1.
    const int64_t step = int64_t{sourceWidth} * 256 / size;
    uint8_t* out = texels.data();
    for (int y = 0; y < size; ++y) {
        const int sourceY = static_cast<int>(int64_t{y} * sourceHeight / size);
        const uint8_t* sourceRow = rgba + static_cast<size_t>(sourceY) * sourceWidth * 4;
        for (int x = 0; x < size; ++x, out += 4) {
            const int sourceX = static_cast<int>(x * step >> 8);
            std::copy_n(sourceRow + static_cast<size_t>(sourceX) * 4, 4, out);
            if (dither) {
                const int position = 2 * (sourceX & 1) + (sourceY & 1);
                out[0] = ditherValue(out[0], 3, position);
                out[1] = ditherValue(out[1], 2, position);
                out[2] = ditherValue(out[2], 3, position);
            }
        }
    }
    return texels;
}

std::vector<uint8_t> halveLevel(const std::vector<uint8_t>& texels, int size) {
    const int half = size / 2;
    std::vector<uint8_t> next(static_cast<size_t>(half) * half * 4);
    auto at = [&](int x, int y, int c) {
        return int{texels[(static_cast<size_t>(y) * size + x) * 4 + c]};
    };
    for (int y = 0; y < half; ++y)
        for (int x = 0; x < half; ++x) {
            // The right and lower neighbours need no edge test, since 2 * half never exceeds size.
            const int cx = 2 * x, cy = 2 * y;
            for (int c = 0; c < 4; ++c) {
                const int centre = at(cx, cy, c);
                const int left = cx > 0 ? at(cx - 1, cy, c) : centre;
                const int above = cy > 0 ? at(cx, cy - 1, c) : centre;
                // The weights add up to 8, so the division by 8 keeps the result within 0..255.
                const int sum = 4 * centre + left + at(cx + 1, cy, c) + above + at(cx, cy + 1, c);
                next[(static_cast<size_t>(y) * half + x) * 4 + c] = static_cast<uint8_t>(sum / 8);
            }
        }
    return next;
}

uint32_t packTexel(PixelFormat format, const uint8_t* rgba) {
    const uint32_t r = rgba[0], g = rgba[1], b = rgba[2], a = rgba[3];
    switch (format) {
    case PixelFormat::R5G6B5:
        // Low bits are cut off, not rounded: 255, 128, 0 packs to 0xFC00.
        return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
    case PixelFormat::X1R5G5B5:
        return (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
    case PixelFormat::A4R4G4B4:
        return (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4;
    default:
        return a << 24 | r << 16 | g << 8 | b;
    }
}
