#pragma once

#include <cstddef>
#include <cstdint>

// The CRC-32 of PNG chunks (ISO 3309 polynomial, reflected, pre- and
// post-inverted). `crc` continues a previous result; start from 0.
uint32_t pngCrc(const uint8_t* data, size_t size, uint32_t crc = 0);
