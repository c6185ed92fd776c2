#pragma once

#include <cstddef>
#include <cstdint>

// Two-level lookup tables for the canonical Huffman codes of DEFLATE.
//
// One table entry is a 32-bit word:
//   bits 0-4   bits the code takes from the stream
//   bits 5-7   kind (literal, length, end of block, subtable, invalid, distance)
//   bits 8-11  extra bits that follow the code, or the index bits of a subtable
//   bits 16-31 the literal byte, the length or distance base, or the subtable's start
// The primary table is indexed by the next `primaryBits` stream bits; codes
// longer than that go through a subtable indexed by the following bits.
namespace huffman {

enum Kind : uint32_t {
    kLiteral = 0u << 5,
    kLength = 1u << 5,
    kEndOfBlock = 2u << 5,
    kSubtable = 3u << 5,
    kInvalid = 4u << 5,
    kDistance = 5u << 5,
};
constexpr uint32_t kKindMask = 7u << 5;

constexpr uint32_t makeEntry(uint32_t kind, uint32_t extraBits, uint32_t value) {
    return kind | extraBits << 8 | value << 16;
}
constexpr uint32_t codeBits(uint32_t entry) {
    return entry & 31u;
}
constexpr uint32_t kindOf(uint32_t entry) {
    return entry & kKindMask;
}
constexpr uint32_t extraBits(uint32_t entry) {
    return entry >> 8 & 15u;
}
constexpr uint32_t valueOf(uint32_t entry) {
    return entry >> 16;
}

constexpr int kMaxCodeBits = 15;
constexpr int kLitLenPrimaryBits = 11;
constexpr int kDistancePrimaryBits = 8;
constexpr int kCodeLengthPrimaryBits = 7;

// Worst cases: a subtable of k index bits holds at least k + 1 codes of a
// complete code, so it costs at most 2^k / (k + 1) entries per code.
constexpr size_t kLitLenTableSize = (1u << kLitLenPrimaryBits) + (288 * 16 + 4) / 5;
constexpr size_t kDistanceTableSize = (1u << kDistancePrimaryBits) + 32 * 128 / 8;
constexpr size_t kCodeLengthTableSize = 1u << kCodeLengthPrimaryBits;

// Fills `table` for the code given by `lengths` (0 = symbol unused); the
// entry of symbol s is symbolEntries[s] plus its code length. A code that is
// over-subscribed, or incomplete beyond what DEFLATE tolerates (no code or a
// single one-bit code, when `allowSingleCode`), is refused.
bool buildDecodeTable(const uint8_t* lengths, int symbolCount, const uint32_t* symbolEntries,
                      int primaryBits, bool allowSingleCode, uint32_t* table, size_t capacity);

} // namespace huffman
