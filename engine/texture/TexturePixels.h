#pragma once

#include "device/DeviceTypes.h"

#include <cstdint>
#include <vector>

// The pixel work of texture creation, on 8-bit RGBA texels of square levels.

// Levels of a texture of this side: 1 without mip maps, else 1 plus the
// number of halvings down to one texel.
int textureLevelCount(int size, bool mipmaps);

// Samples a sourceWidth x sourceHeight RGBA picture into size x size texels by
// nearest neighbour: x through an 8.8 fixed-point step, y by integer division.
// With `dither`, red, green and blue get the ordered dither of their low bits,
// chosen by the source pixel's position.
std::vector<uint8_t> resampleTexels(const uint8_t* rgba, int sourceWidth, int sourceHeight,
                                    int size, bool dither);

// One 8-bit value with the ordered dither: `lowBits` is 3 for red and blue, 2
// for green; `position` is 2 * (x & 1) + (y & 1).
uint8_t ditherValue(uint8_t value, int lowBits, int position);

// The next mip level (size / 2 on a side): each texel weighs the centre
// source texel (2x, 2y) four times and its four neighbours once, a missing
// left or upper neighbour replaced by the centre.
std::vector<uint8_t> halveLevel(const std::vector<uint8_t>& texels, int size);

// One texel in a device format: 2 bytes for the 16-bit formats, 4 for the 32-bit ones.
uint32_t packTexel(PixelFormat format, const uint8_t* rgba);
