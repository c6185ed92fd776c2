/*
 * Expands one unfiltered scanline to four bytes per pixel in the order red, green, blue, alpha.
 * rowToRgba picks the conversion from the colour type, and only type 2 goes on to rgbRowToRgba,
 * where the alpha mode picks a per-pixel rule; the mode has no effect on other types. Nothing is
 * kept between rows, and rgba must have room for width * 4 bytes.
 */
#include "engine/png/PngPixels.h"

#include <cstdlib>
#include <cstring>

namespace {

template <class Alpha> void rgbToRgba(const uint8_t* row, uint8_t* rgba, int width, Alpha alpha) {
    for (int x = 0; x < width; ++x, row += 3, rgba += 4) {
        rgba[0] = row[0];
        rgba[1] = row[1];
        rgba[2] = row[2];
        rgba[3] = alpha(row[0], row[1], row[2]);
    }
}

void rgbToRgbaWithConstantAlpha(const uint8_t* row, uint8_t* rgba, int width, uint8_t alpha) {
    rgbToRgba(row, rgba, width, [alpha](int, int, int) { return alpha; });
}

// The weights add up to 1, so brightness runs from 0 to 1. From 0.2 to 0.7 alpha rises linearly;
// the slope 510 is 255 / 0.5, so the ramp meets 255 at its upper end. A grey of 128 has brightness
// 0.502 and gets about 154.
uint8_t alphaFromBrightness(int r, int g, int b) {
    const float brightness = (0.2f * r + 0.7f * g + 0.1f * b) / 255.0f;
    if (brightness > 0.7f)
        return 255;
    if (brightness >= 0.2f)
        return static_cast<uint8_t>((brightness - 0.2f) * 510.0f);
    return 0;
}

void rgbWithMagentaKey(const uint8_t* row, uint8_t* rgba, int width) {
    for (int x = 0; x < width; ++x, row += 3, rgba += 4) {
        const bool key = std::abs(row[0] - 255) < 3 && row[1] <= 2 && std::abs(row[2] - 255) < 3;
        if (key) {
            // Colour is cleared along with alpha, so averaging neighbouring pixels later brings in
            // no magenta.
            std::memset(rgba, 0, 4);
        } else {
            rgba[0] = row[0];
            rgba[1] = row[1];
            rgba[2] = row[2];
            rgba[3] = 255;
        }
    }
}

void rgbRowToRgba(const uint8_t* row, uint8_t* rgba, int width, int alphaMode) {
    switch (alphaMode) {
    case 1:
        rgbToRgba(row, rgba, width,
                  [](int r, int g, int b) -> uint8_t { return r + g + b < 10 ? 0 : 255; });
        break;
    case 2:
        rgbToRgba(row, rgba, width, alphaFromBrightness);
        break;
    case 3:
        rgbToRgbaWithConstantAlpha(row, rgba, width, 128);
        break;
    case 4:
        rgbToRgbaWithConstantAlpha(row, rgba, width, 70);
        break;
    case 5:
        rgbToRgbaWithConstantAlpha(row, rgba, width, 150);
        break;
    case 7:
        rgbWithMagentaKey(row, rgba, width);
        break;
    default:
        rgbToRgbaWithConstantAlpha(row, rgba, width, 255);
    }
}

} // namespace

void rowToRgba(const uint8_t* row, uint8_t* rgba, int width, int colourType,
               const uint8_t (*palette)[3], int alphaMode) {
    switch (colourType) {
    case 0:
        for (int x = 0; x < width; ++x, rgba += 4) {
            rgba[0] = rgba[1] = rgba[2] = row[x];
            rgba[3] = 255;
        }
        break;
    case 2:
        rgbRowToRgba(row, rgba, width, alphaMode);
        break;
    case 3:
        for (int x = 0; x < width; ++x, rgba += 4) {
            // An index can be any byte value, so palette needs all 256 entries.
            std::memcpy(rgba, palette[row[x]], 3);
            rgba[3] = 255;
        }
        break;
    default:
        // Types other than 0, 2 and 3 land here, and row must then hold four bytes per pixel.
        std::memcpy(rgba, row, static_cast<size_t>(width) * 4);
    }
}
