#pragma once

#include <cstdint>

// Turns one unfiltered scanline of `width` pixels into RGBA.
//
// Grey is expanded to opaque RGBA, palette indices look up `palette` (256
// RGB entries, unused ones black) and become opaque, RGBA is copied, and RGB
// gets its alpha from `alphaMode`:
//   0 and 6: 255            1: 0 for near-black (R + G + B < 10), else 255
//   2: from the brightness  3: 128    4: 70    5: 150
//   7: magenta (within 2 of 255, 0, 255) becomes transparent black, else 255
// Unknown modes give 255.
void rowToRgba(const uint8_t* row, uint8_t* rgba, int width, int colourType,
               const uint8_t (*palette)[3], int alphaMode);
