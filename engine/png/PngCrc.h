#pragma once

#include <cstddef>
#include <cstdint>

// The CRC-32 of PNG chunks (ISO 3309 polynomial, reflected, pre- and
// post-inverted). `crc` continues a previous result; start from 0.
uint32_t pngCrc(const uint8_t* data, size_t size, uint32_t crc = 0);

// The big-endian 32-bit numbers of chunk lengths, CRCs and header fields.
inline uint32_t readBigEndian32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}
