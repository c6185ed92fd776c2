#include "engine/png/InflateHuffman.h"

namespace huffman {
namespace {

// DEFLATE packs Huffman codes starting from their most significant bit, while
// the tables are indexed by stream bits read from the least significant end.
uint32_t reverseBits(uint32_t code, int bits) {
    uint32_t reversed = 0;
    for (int i = 0; i < bits; ++i) {
        reversed = reversed << 1 | (code & 1);
        code >>= 1;
    }
    return reversed;
}

void fill(uint32_t* table, uint32_t first, uint32_t end, uint32_t step, uint32_t entry) {
    for (uint32_t i = first; i < end; i += step)
        table[i] = entry;
}

} // namespace

bool buildDecodeTable(const uint8_t* lengths, int symbolCount, const uint32_t* symbolEntries,
                      int primaryBits, bool allowSingleCode, uint32_t* table, size_t capacity) {
    const uint32_t primarySize = 1u << primaryBits;
    if (capacity < primarySize)
        return false;

    int count[kMaxCodeBits + 1] = {};
    for (int s = 0; s < symbolCount; ++s) {
        if (lengths[s] > kMaxCodeBits)
            return false;
        ++count[lengths[s]];
    }
    count[0] = 0;

    int codes = 0;
    int unusedSpace = 1;
    for (int bits = 1; bits <= kMaxCodeBits; ++bits) {
        unusedSpace = (unusedSpace << 1) - count[bits];
        if (unusedSpace < 0)
            return false; // over-subscribed
        codes += count[bits];
    }

    if (unusedSpace > 0) {
        // An incomplete code is legal only when it has no code or a single
        // one-bit code; the stream bits that name nothing decode as invalid.
        if (!allowSingleCode || codes > 1 || (codes == 1 && count[1] != 1))
            return false;
        fill(table, 0, primarySize, 1, kInvalid);
        for (int s = 0; s < symbolCount; ++s)
            if (lengths[s] == 1)
                fill(table, 0, primarySize, 2, symbolEntries[s] | 1u);
        return true;
    }

    // Symbols sorted by code length, then by value: the canonical code order.
    int offset[kMaxCodeBits + 2] = {};
    for (int bits = 1; bits <= kMaxCodeBits; ++bits)
        offset[bits + 1] = offset[bits] + count[bits];
    uint16_t sorted[320];
    if (codes > static_cast<int>(sizeof sorted / sizeof sorted[0]))
        return false;
    for (int s = 0; s < symbolCount; ++s)
        if (lengths[s] != 0)
            sorted[offset[lengths[s]]++] = static_cast<uint16_t>(s);

    const uint32_t primaryMask = primarySize - 1;
    uint32_t tableEnd = primarySize;
    uint32_t subtablePrefix = ~0u;
    uint32_t subtableStart = 0;
    int subtableBits = 0;
    int remaining[kMaxCodeBits + 1];
    for (int bits = 0; bits <= kMaxCodeBits; ++bits)
        remaining[bits] = count[bits];

    uint32_t code = 0;
    int bits = 1;
    for (int i = 0; i < codes; ++i) {
        const int symbol = sorted[i];
        while (lengths[symbol] > bits) {
            code <<= 1;
            ++bits;
        }
        const uint32_t reversed = reverseBits(code, bits);
        const uint32_t entry = symbolEntries[symbol] | static_cast<uint32_t>(bits);
        if (bits <= primaryBits) {
            fill(table, reversed, primarySize, 1u << bits, entry);
        } else {
            const uint32_t prefix = reversed & primaryMask;
            if (prefix != subtablePrefix) {
                // The codes sharing this prefix follow one another and fill its
                // region exactly; the subtable is as deep as the longest of them.
                subtablePrefix = prefix;
                subtableStart = tableEnd;
                subtableBits = bits - primaryBits;
                int space = remaining[bits];
                while (space < (1 << subtableBits)) {
                    if (primaryBits + subtableBits >= kMaxCodeBits)
                        return false;
                    ++subtableBits;
                    space = (space << 1) + remaining[primaryBits + subtableBits];
                }
                tableEnd = subtableStart + (1u << subtableBits);
                if (tableEnd > capacity)
                    return false;
                table[prefix] = makeEntry(kSubtable, static_cast<uint32_t>(subtableBits),
                                          subtableStart) |
                                static_cast<uint32_t>(primaryBits);
            }
            fill(table + subtableStart, reversed >> primaryBits, 1u << subtableBits,
                 1u << (bits - primaryBits), entry);
        }
        --remaining[bits];
        ++code;
    }
    return true;
}

} // namespace huffman
