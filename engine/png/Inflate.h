#pragma once

#include <cstddef>
#include <cstdint>

struct InflateResult {
    size_t written = 0;          // bytes produced
    const char* error = nullptr; // why the stream was refused; null when it decoded
};

// Decodes a raw DEFLATE stream (stored, fixed- and dynamic-Huffman blocks, no
// zlib wrapper) up to and including its final block. The output may not grow
// beyond `capacity`: a stream that holds more is refused, not cut short.
InflateResult inflateRaw(const uint8_t* input, size_t inputSize, uint8_t* output, size_t capacity);
