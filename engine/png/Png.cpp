#include "engine/png/Png.h"

#include "engine/png/Inflate.h"
#include "engine/png/PngCrc.h"
#include "engine/png/PngFilter.h"
#include "engine/png/PngPixels.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

constexpr size_t kSignatureBytes = 8;
constexpr size_t kChunkOverhead = 12; // length, type and CRC around the data
constexpr size_t kHeaderBytes = 13;
constexpr size_t kMaxPaletteBytes = 256 * 3;
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFFu;
// DEFLATE spends at least two bits on a 258-byte match, which bounds how much
// a stream can expand; a header promising more than that is refused before
// anything is allocated.
constexpr size_t kMaxInflateRatio = 258 * 4;

struct ChunkView {
    const uint8_t* type;
    const uint8_t* data;
    uint32_t length;
    bool crcMatches;
};

struct PngFile {
    uint32_t width = 0;
    uint32_t height = 0;
    int colourType = 0;
    int bytesPerPixel = 0;
    uint8_t palette[256][3] = {};
    bool hasPalette = false;
    std::vector<ChunkView> imageData;
    size_t imageDataBytes = 0;
};

class ChunkReader {
  public:
    ChunkReader(const uint8_t* data, size_t size)
        : data_(data), size_(size), pos_(kSignatureBytes) {}

    // The next whole chunk; false at the end of the data or at a chunk that
    // the data cannot hold.
    bool next(ChunkView& chunk) {
        if (pos_ > size_ || size_ - pos_ < kChunkOverhead)
            return false;
        const uint32_t length = readBigEndian32(data_ + pos_);
        if (length > kMaxChunkLength || length > size_ - pos_ - kChunkOverhead)
            return false;
        chunk.type = data_ + pos_ + 4;
        chunk.data = chunk.type + 4;
        chunk.length = length;
        chunk.crcMatches = pngCrc(chunk.type, length + 4) == readBigEndian32(chunk.data + length);
        pos_ += kChunkOverhead + length;
        return true;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_;
};

bool hasType(const ChunkView& chunk, const char* type) {
    return std::memcmp(chunk.type, type, 4) == 0;
}

const char* readHeader(ChunkReader& reader, PngFile& png) {
    ChunkView chunk;
    if (!reader.next(chunk) || !hasType(chunk, "IHDR") || chunk.length != kHeaderBytes)
        return "not a PNG file (no header chunk)";
    if (!chunk.crcMatches)
        return "header CRC mismatch";
    const uint8_t* h = chunk.data;
    png.width = readBigEndian32(h);
    png.height = readBigEndian32(h + 4);
    const int bitDepth = h[8];
    png.colourType = h[9];
    if (png.width == 0 || png.height == 0)
        return "empty image";
    if (png.width > kMaxPngSide || png.height > kMaxPngSide)
        return "image larger than 16384 pixels on a side";
    if (bitDepth != 8)
        return "only 8-bit samples are supported";
    switch (png.colourType) {
    case 0:
    case 3:
        png.bytesPerPixel = 1;
        break;
    case 2:
        png.bytesPerPixel = 3;
        break;
    case 6:
        png.bytesPerPixel = 4;
        break;
    default:
        return "unsupported colour type";
    }
    if (h[10] != 0 || h[11] != 0)
        return "unknown compression or filter method";
    if (h[12] != 0)
        return "interlaced images are not supported";
    return nullptr;
}

// Gathers the palette and the image data up to IEND. Image data chunks that
// fail their CRC are left out; a palette too large for 256 entries and every
// other chunk are skipped.
void readChunks(ChunkReader& reader, PngFile& png) {
    ChunkView chunk;
    while (reader.next(chunk) && !hasType(chunk, "IEND")) {
        if (hasType(chunk, "PLTE")) {
            if (chunk.length <= kMaxPaletteBytes) {
                std::memset(png.palette, 0, sizeof png.palette);
                std::memcpy(png.palette, chunk.data, chunk.length / 3 * 3);
                png.hasPalette = true;
            }
        } else if (hasType(chunk, "IDAT") && chunk.crcMatches) {
            png.imageData.push_back(chunk);
            png.imageDataBytes += chunk.length;
        }
    }
}

// The zlib stream of the image data, as one buffer; a single chunk is used
// where it lies.
const uint8_t* joinImageData(const PngFile& png, std::vector<uint8_t>& joined) {
    if (png.imageData.size() == 1)
        return png.imageData[0].data;
    joined.reserve(png.imageDataBytes);
    for (const ChunkView& chunk : png.imageData)
        joined.insert(joined.end(), chunk.data, chunk.data + chunk.length);
    return joined.data();
}

const char* decodeImage(const PngFile& png, int alphaMode, Image& image) {
    if (png.colourType == 3 && !png.hasPalette)
        return "palette image without a palette";
    // The stream starts with a 2-byte zlib header.
    if (png.imageDataBytes <= 2)
        return "no image data";
    const size_t rowBytes = png.width * static_cast<size_t>(png.bytesPerPixel);
    const size_t filteredBytes = (rowBytes + 1) * png.height;
    if (filteredBytes / kMaxInflateRatio > png.imageDataBytes)
        return "image data too short for the image size";

    // The scanlines are inflated into the end of the pixel buffer and turned
    // into RGBA from its start: a row's output never reaches the next row's
    // scanline, since no scanline is wider than its RGBA row plus its filter byte.
    const size_t rgbaBytes = png.width * size_t{4} * png.height;
    const size_t bufferBytes = std::max(rgbaBytes, filteredBytes);
    image.pixels.resize(bufferBytes);
    uint8_t* const filtered = image.pixels.data() + bufferBytes - filteredBytes;
    std::vector<uint8_t> joined;
    const uint8_t* stream = joinImageData(png, joined);
    const InflateResult inflated =
        inflateRaw(stream + 2, png.imageDataBytes - 2, filtered, filteredBytes);
    if (inflated.error)
        return inflated.error;
    if (inflated.written != filteredBytes)
        return "image data ends early";

    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.hasAlpha = png.colourType == 6;
    image.grey = png.colourType == 0;
    std::vector<uint8_t> rows(2 * rowBytes, 0);
    uint8_t* previous = rows.data();
    uint8_t* current = previous + rowBytes;
    for (uint32_t y = 0; y < png.height; ++y) {
        const uint8_t* scanline = filtered + y * (rowBytes + 1);
        unfilterRow(scanline[0], scanline + 1, current, previous, rowBytes, png.bytesPerPixel);
        rowToRgba(current, image.pixels.data() + y * png.width * size_t{4}, image.width,
                  png.colourType, png.palette, alphaMode);
        std::swap(previous, current);
    }
    image.pixels.resize(rgbaBytes);
    return nullptr;
}

bool fail(Image& image, std::string* error, const char* reason) {
    image = Image{};
    if (error)
        *error = reason;
    return false;
}

} // namespace

bool decodePng(const uint8_t* data, size_t size, Image& image, int alphaMode, std::string* error) {
    ChunkReader reader(data, size);
    PngFile png;
    if (const char* reason = readHeader(reader, png))
        return fail(image, error, reason);
    readChunks(reader, png);
    if (const char* reason = decodeImage(png, alphaMode, image))
        return fail(image, error, reason);
    return true;
}

bool loadPng(const std::string& path, Image& image, int alphaMode, std::string* error) {
    std::string reason;
    std::vector<uint8_t> contents;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        uint8_t buffer[65536];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            contents.insert(contents.end(), buffer, buffer + got);
        std::fclose(file);
        if (decodePng(contents.data(), contents.size(), image, alphaMode, &reason))
            return true;
    } else {
        image = Image{};
        reason = "cannot open the file";
    }
    if (error)
        *error = reason;
    else
        std::fprintf(stderr, "PNG %s: %s\n", path.c_str(), reason.c_str());
    return false;
}

bool readPngSize(const std::string& path, int& width, int& height) {
    uint8_t start[kSignatureBytes + 8 + 8];
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    const size_t got = std::fread(start, 1, sizeof start, file);
    std::fclose(file);
    if (got != sizeof start || std::memcmp(start + kSignatureBytes + 4, "IHDR", 4) != 0)
        return false;
    const uint32_t w = readBigEndian32(start + kSignatureBytes + 8);
    const uint32_t h = readBigEndian32(start + kSignatureBytes + 12);
    width = static_cast<int>(std::min<uint32_t>(w, INT32_MAX));
    height = static_cast<int>(std::min<uint32_t>(h, INT32_MAX));
    return true;
}
