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

// How many codes there are of each length, and how much of the code space
// they leave unused.
struct CodeShape {
    int count[kMaxCodeBits + 1] = {};
    int codes = 0;
    int unusedSpace = 1;
};

// False for a length DEFLATE cannot have and for an over-subscribed code.
bool measureCode(const uint8_t* lengths, int symbolCount, CodeShape& shape) {
    for (int s = 0; s < symbolCount; ++s) {
        if (lengths[s] > kMaxCodeBits)
            return false;
        ++shape.count[lengths[s]];
    }
    shape.count[0] = 0;
    for (int bits = 1; bits <= kMaxCodeBits; ++bits) {
        shape.unusedSpace = (shape.unusedSpace << 1) - shape.count[bits];
        if (shape.unusedSpace < 0)
            return false;
        shape.codes += shape.count[bits];
    }
    return true;
}

// An incomplete code is legal only when it has no code or a single one-bit
// code; the stream bits that name nothing decode as invalid.
bool fillIncompleteCode(const CodeShape& shape, const uint8_t* lengths, int symbolCount,
                        const uint32_t* symbolEntries, bool allowSingleCode, uint32_t* table,
                        uint32_t primarySize) {
    if (!allowSingleCode || shape.codes > 1 || (shape.codes == 1 && shape.count[1] != 1))
        return false;
    fill(table, 0, primarySize, 1, kInvalid);
    for (int s = 0; s < symbolCount; ++s)
        if (lengths[s] == 1)
            fill(table, 0, primarySize, 2, symbolEntries[s] | 1u);
    return true;
}

constexpr int kMostSymbols = 320;

// The used symbols sorted by code length, then by value: the canonical code
// order.
void sortCanonically(const uint8_t* lengths, int symbolCount, const CodeShape& shape,
                     uint16_t sorted[kMostSymbols]) {
    int offset[kMaxCodeBits + 2] = {};
    for (int bits = 1; bits <= kMaxCodeBits; ++bits)
        offset[bits + 1] = offset[bits] + shape.count[bits];
    for (int s = 0; s < symbolCount; ++s)
        if (lengths[s] != 0)
            sorted[offset[lengths[s]]++] = static_cast<uint16_t>(s);
}

// Codes longer than the primary bits, placed in subtables behind their
// primary prefix. The codes sharing a prefix follow one another in canonical
// order and fill its region exactly.
class Subtables {
  public:
    Subtables(uint32_t* table, size_t capacity, int primaryBits, const CodeShape& shape)
        : table_(table), capacity_(capacity), primaryBits_(primaryBits), end_(1u << primaryBits) {
        for (int bits = 0; bits <= kMaxCodeBits; ++bits)
            remaining_[bits] = shape.count[bits];
    }

    // Places the code (stream order) of `bits` bits; false when the table
    // has no room left.
    bool place(uint32_t reversed, int bits, uint32_t entry) {
        const uint32_t prefix = reversed & ((1u << primaryBits_) - 1);
        if (prefix != prefix_ && !open(prefix, bits))
            return false;
        fill(table_ + start_, reversed >> primaryBits_, 1u << subtableBits_,
             1u << (bits - primaryBits_), entry);
        return true;
    }

    // Every code, short or long, counts down the codes still to come.
    void placed(int bits) { --remaining_[bits]; }

  private:
    // The subtable is as deep as the longest code sharing the prefix.
    bool open(uint32_t prefix, int bits) {
        prefix_ = prefix;
        start_ = end_;
        subtableBits_ = bits - primaryBits_;
        int space = remaining_[bits];
        while (space < (1 << subtableBits_)) {
            if (primaryBits_ + subtableBits_ >= kMaxCodeBits)
                return false;
            ++subtableBits_;
            space = (space << 1) + remaining_[primaryBits_ + subtableBits_];
        }
        end_ = start_ + (1u << subtableBits_);
        if (end_ > capacity_)
            return false;
        table_[prefix] = makeEntry(kSubtable, static_cast<uint32_t>(subtableBits_), start_) |
                         static_cast<uint32_t>(primaryBits_);
        return true;
    }

    uint32_t* table_;
    size_t capacity_;
    int primaryBits_;
    uint32_t end_;
    uint32_t prefix_ = ~0u;
    uint32_t start_ = 0;
    int subtableBits_ = 0;
    int remaining_[kMaxCodeBits + 1];
};

} // namespace

bool buildDecodeTable(const uint8_t* lengths, int symbolCount, const uint32_t* symbolEntries,
                      int primaryBits, bool allowSingleCode, uint32_t* table, size_t capacity) {
    const uint32_t primarySize = 1u << primaryBits;
    CodeShape shape;
    if (capacity < primarySize || !measureCode(lengths, symbolCount, shape))
        return false;
    if (shape.unusedSpace > 0)
        return fillIncompleteCode(shape, lengths, symbolCount, symbolEntries, allowSingleCode,
                                  table, primarySize);
    if (shape.codes > kMostSymbols)
        return false;
    uint16_t sorted[kMostSymbols];
    sortCanonically(lengths, symbolCount, shape, sorted);

    Subtables subtables(table, capacity, primaryBits, shape);
    uint32_t code = 0;
    int bits = 1;
    for (int i = 0; i < shape.codes; ++i, ++code) {
        const int symbol = sorted[i];
        for (; bits < lengths[symbol]; ++bits)
            code <<= 1;
        const uint32_t reversed = reverseBits(code, bits);
        const uint32_t entry = symbolEntries[symbol] | static_cast<uint32_t>(bits);
        if (bits <= primaryBits)
            fill(table, reversed, primarySize, 1u << bits, entry);
        else if (!subtables.place(reversed, bits, entry))
            return false;
        subtables.placed(bits);
    }
    return true;
}

} // namespace huffman
