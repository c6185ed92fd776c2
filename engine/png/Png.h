#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A decoded picture. Every caller works on RGBA, so pixels are always 4 bytes
// each, rows top to bottom with no gap between them; the caller owns them.
struct Image {
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    bool hasAlpha = false; // the file carried an alpha channel (colour type 6)
    bool grey = false;     // the file was grey (colour type 0), expanded to RGBA
};

// Pictures larger than this on either side are refused.
constexpr int kMaxPngSide = 16384;

// Decodes an 8-bit, non-interlaced PNG of colour type 0, 2, 3 or 6 held in
// memory. RGB pixels get their alpha from `alphaMode` (see PngPixels.h). On
// failure `image` is left empty and the reason is stored in `error` if given.
bool decodePng(const uint8_t* data, size_t size, Image& image, int alphaMode,
               std::string* error = nullptr);

// Reads and decodes a PNG file. Without `error` a failure is reported on the
// standard error stream; with it, the caller receives the reason instead.
bool loadPng(const std::string& path, Image& image, int alphaMode, std::string* error = nullptr);

// The width and height a PNG file's header announces, read without decoding
// the picture, so that its pixels can be paid for before they are made.
// False when the file cannot be read or holds no header chunk where a PNG
// has it (decodePng then fails on the header too).
bool readPngSize(const std::string& path, int& width, int& height);
