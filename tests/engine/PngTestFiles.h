/*
 * Builds PNG input for the reader's tests. PngTestFile starts with the signature and appends
 * chunks in the order of the calls, without checking that order, so tests can also produce
 * malformed files. header() and end() go through chunk(), which adds the length and the CRC.
 * storedZlib supplies the payload of an image data chunk from filtered rows, without needing a
 * compressor.
 */
#pragma once

#include "engine/png/PngCrc.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

// Small PNG files put together in memory, chunk by chunk.
class PngTestFile {
  public:
    PngTestFile() : bytes_{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'} {}

    PngTestFile& chunk(const char* type, const std::vector<uint8_t>& data, bool goodCrc = true) {
        const size_t start = bytes_.size();
        putBigEndian(static_cast<uint32_t>(data.size()));
        bytes_.insert(bytes_.end(), type, type + 4);
        bytes_.insert(bytes_.end(), data.begin(), data.end());
        // `start` marks the length field. The CRC covers type and data but not the length, hence
        // the 4 skipped bytes and the 4 added to the size.
        uint32_t crc = pngCrc(bytes_.data() + start + 4, data.size() + 4);
        // Flipping all bits gives a value that can't equal the real CRC.
        putBigEndian(goodCrc ? crc : ~crc);
        return *this;
    }
    PngTestFile& header(uint32_t width, uint32_t height, int colourType, int bitDepth = 8,
                        int interlace = 0, bool goodCrc = true) {
        // Bytes 10 and 11, compression and filter method, stay zero, the one value PNG defines for
        // each.
        std::vector<uint8_t> data(13, 0);
        for (int i = 0; i < 4; ++i) {
            data[i] = static_cast<uint8_t>(width >> (24 - 8 * i));
            data[4 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
        }
        data[8] = static_cast<uint8_t>(bitDepth);
        data[9] = static_cast<uint8_t>(colourType);
        data[12] = static_cast<uint8_t>(interlace);
        return chunk("IHDR", data, goodCrc);
    }
    PngTestFile& end() { return chunk("IEND", {}); }
    // Refers to the builder's own storage: a caller that chains on a temporary must copy the bytes
    // before the statement ends.
    const std::vector<uint8_t>& bytes() const { return bytes_; }

  private:
    void putBigEndian(uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes_.push_back(static_cast<uint8_t>(value >> shift));
    }
    std::vector<uint8_t> bytes_;
};

// A zlib stream of stored blocks holding `raw`, with its Adler-32 trailer
// (which our reader ignores but other decoders check).
inline std::vector<uint8_t> storedZlib(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> stream = {0x78, 0x01};
    size_t pos = 0;
    // The body runs once even for empty input, which yields a single empty final block.
    do {
        // A stored block has a 16-bit length, so 70000 bytes are split into 65535 and 4465.
        const size_t length = std::min<size_t>(raw.size() - pos, 65535);
        const bool final = pos + length == raw.size();
        stream.push_back(final ? 1 : 0);
        stream.push_back(static_cast<uint8_t>(length));
        stream.push_back(static_cast<uint8_t>(length >> 8));
        // Deflate repeats the length with its bits inverted: length 8 is written as 08 00 F7 FF.
        stream.push_back(static_cast<uint8_t>(~length));
        stream.push_back(static_cast<uint8_t>(~length >> 8));
        stream.insert(stream.end(), raw.begin() + pos, raw.begin() + pos + length);
        pos += length;
    } while (pos < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        // Reducing at each step keeps both sums below 65521. For the bytes 1, 2, a goes 1, 2, 4
        // and b goes 0, 2, 6, giving 0x00060004.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    const uint32_t adler = b << 16 | a;
    for (int shift = 24; shift >= 0; shift -= 8)
        stream.push_back(static_cast<uint8_t>(adler >> shift));
    return stream;
}
