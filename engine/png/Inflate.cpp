/*
 * Decompresses a raw DEFLATE stream into a buffer of fixed capacity. inflateRaw reads each block
 * header and passes one shared bit reader and output position to the stored or Huffman decoder, so
 * a block continues where the last one stopped and matches may reach back into earlier blocks.
 * Huffman blocks use either fixed tables, built once, or tables read from the stream just before
 * the data. Helpers return null on success or a message, and the first message ends the loop.
 */
#include "engine/png/Inflate.h"

#include "engine/png/InflateHuffman.h"

#include <cstring>

using namespace huffman;

namespace {

const char* const kTruncated = "compressed data ends early";
const char* const kTooMuchData = "more data than the image needs";

// Each length or distance symbol stands for a base value plus a number of extra bits read from the
// stream. Symbol 266 has index 266 - 257 = 9, so base 13 and one extra bit make it 13 or 14.
const uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const uint16_t kDistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                    33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The position at which each code length symbol's own length arrives in the stream.
const uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                      11, 4,  12, 3, 13, 2, 14, 1, 15};

constexpr int kLitLenSymbols = 288;
constexpr int kDistanceSymbols = 32;
constexpr int kCodeLengthSymbols = 19;

// What each symbol means, before its code length is known.
struct SymbolEntries {
    uint32_t litLen[kLitLenSymbols];
    uint32_t distance[kDistanceSymbols];
    uint32_t codeLength[kCodeLengthSymbols];

    SymbolEntries() {
        // Symbols below 256 are literal bytes, 256 ends the block, and 257 to 285 are lengths. The
        // last two have a place in the fixed code but no meaning, so meeting one is an error.
        for (int s = 0; s < kLitLenSymbols; ++s) {
            if (s < 256)
                litLen[s] = makeEntry(kLiteral, 0, static_cast<uint32_t>(s));
            else if (s == 256)
                litLen[s] = makeEntry(kEndOfBlock, 0, 0);
            else if (s < 286)
                litLen[s] = makeEntry(kLength, kLengthExtra[s - 257], kLengthBase[s - 257]);
            else
                litLen[s] = kInvalid;
        }
        for (int s = 0; s < kDistanceSymbols; ++s)
            distance[s] = s < 30 ? makeEntry(kDistance, kDistanceExtra[s], kDistanceBase[s])
                                 : static_cast<uint32_t>(kInvalid);
        for (int s = 0; s < kCodeLengthSymbols; ++s)
            codeLength[s] = makeEntry(kLiteral, 0, static_cast<uint32_t>(s));
    }
};

// Built on first use and then shared; the language makes this initialization happen once even with
// several threads.
const SymbolEntries& symbolEntries() {
    static const SymbolEntries entries;
    return entries;
}

struct FixedTables {
    uint32_t litLen[kLitLenTableSize];
    uint32_t distance[kDistanceTableSize];

    FixedTables() {
        // The four runs cover 144 + 112 + 24 + 8 = 288 symbols. The array is then reused for the
        // 32 distance symbols, all of length 5.
        uint8_t lengths[kLitLenSymbols];
        std::memset(lengths, 8, 144);
        std::memset(lengths + 144, 9, 112);
        std::memset(lengths + 256, 7, 24);
        std::memset(lengths + 280, 8, 8);
        buildDecodeTable(lengths, kLitLenSymbols, symbolEntries().litLen, kLitLenPrimaryBits, false,
                         litLen, kLitLenTableSize);
        std::memset(lengths, 5, kDistanceSymbols);
        buildDecodeTable(lengths, kDistanceSymbols, symbolEntries().distance, kDistancePrimaryBits,
                         false, distance, kDistanceTableSize);
    }
};

const FixedTables& fixedTables() {
    static const FixedTables tables;
    return tables;
}

// Copying through memcpy allows any alignment. Big-endian machines swap the bytes so that the
// first input byte lands in the lowest bits.
uint64_t loadLittleEndian64(const uint8_t* p) {
    uint64_t value;
    std::memcpy(&value, p, sizeof value);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    value = __builtin_bswap64(value);
#endif
    return value;
}

// Stream bits, least significant first, buffered in a 64-bit word. Past the
// end of the input the buffer is fed zero bytes; the `padding` count tells
// whether any of them was actually consumed.
struct BitReader {
    const uint8_t* next;
    const uint8_t* end;
    uint64_t bits = 0;
    unsigned count = 0;
    size_t padding = 0;

    // Leaves at least 56 bits buffered. False once padding has certainly been
    // consumed, which only a truncated stream does.
    bool refill() {
        // With 13 bits buffered, six whole bytes fit: next advances by (63 - 13) >> 3 = 6, and 13
        // | 56 = 61 is 13 + 48.
        if (end - next >= 8) {
            // Bits above `count` already hold the bytes at `next`, so OR-ing
            // the same bytes in again is harmless.
            bits |= loadLittleEndian64(next) << count;
            next += (63 - count) >> 3;
            count |= 56;
            return true;
        }
        // Near the end, loading eight bytes at once would read past the input, so bytes are added
        // singly.
        while (count <= 56) {
            if (next < end)
                bits |= static_cast<uint64_t>(*next++) << count;
            else
                ++padding;
            count += 8;
        }
        // The buffer holds at most 8 bytes, so a ninth padding byte means an earlier one has been
        // used.
        return padding <= 8;
    }
    uint32_t take(unsigned n) {
        const uint32_t value = static_cast<uint32_t>(bits & ((uint64_t{1} << n) - 1));
        consume(n);
        return value;
    }
    // The caller must have n bits buffered; otherwise the unsigned count wraps around.
    void consume(unsigned n) {
        bits >>= n;
        count -= n;
    }
    // Padding lies above all real bits, so fewer bits left than were padded means some were used:
    // 3 padding bytes are 24 bits, and a count of 20 shows that 4 are gone.
    bool overran() const { return padding * 8 > count; }
};

struct Output {
    uint8_t* const start;
    uint8_t* pos;
    uint8_t* const end;
};

// Short codes resolve in one step. For longer ones the first entry gives the subtable's offset and
// index width, and the next bits select within it. Nothing is consumed here: callers consume
// codeBits of the returned entry, which must therefore cover the whole code, primary bits
// included.
inline uint32_t lookup(const uint32_t* table, uint64_t bits, int primaryBits) {
    uint32_t entry = table[bits & ((1u << primaryBits) - 1)];
    if (kindOf(entry) == kSubtable)
        entry = table[valueOf(entry) + ((bits >> primaryBits) & ((1u << extraBits(entry)) - 1))];
    return entry;
}

// Writes `length` bytes copied from `distance` back; the regions may overlap,
// which repeats the last `distance` bytes.
inline void copyMatch(uint8_t* out, uint32_t distance, uint32_t length, const uint8_t* end) {
    const uint8_t* from = out - distance;
    uint8_t* const copyEnd = out + length;
    if (distance >= 8 && end - copyEnd >= 8) {
        // Whole words may run up to 7 bytes past the match; they are rewritten later.
        do {
            std::memcpy(out, from, 8);
            out += 8;
            from += 8;
        } while (out < copyEnd);
    } else if (distance == 1) {
        std::memset(out, *from, length);
    } else {
        do
            *out++ = *from++;
        while (out < copyEnd);
    }
}

// Decodes symbols until the end-of-block code or an error. Reader and output are written back in
// either case, so the caller sees how far decoding got.
const char* decodeHuffmanBlock(BitReader& reader, Output& output, const uint32_t* litLenTable,
                               const uint32_t* distanceTable) {
    // Locals, so that byte stores through `out` cannot force reloads of the state.
    BitReader in = reader;
    uint8_t* out = output.pos;
    uint8_t* const start = output.start;
    uint8_t* const end = output.end;
    const char* error = nullptr;
    // A refill leaves at least 56 bits: two literals of up to 15 bits each and
    // then a length code with its extra bits (20) fit before the next refill.
    auto isLiteral = [](uint32_t entry) { return kindOf(entry) == kLiteral; };
    auto emitLiteral = [&](uint32_t entry) {
        in.consume(codeBits(entry));
        if (out == end)
            return false;
        *out++ = static_cast<uint8_t>(valueOf(entry));
        return true;
    };
    for (;;) {
        if (!in.refill()) {
            error = kTruncated;
            break;
        }
        uint32_t entry = lookup(litLenTable, in.bits, kLitLenPrimaryBits);
        if (isLiteral(entry)) {
            if (!emitLiteral(entry)) {
                error = kTooMuchData;
                break;
            }
            entry = lookup(litLenTable, in.bits, kLitLenPrimaryBits);
            if (isLiteral(entry)) {
                if (!emitLiteral(entry)) {
                    error = kTooMuchData;
                    break;
                }
                entry = lookup(litLenTable, in.bits, kLitLenPrimaryBits);
                // A third literal has not been consumed yet. The loop refills and looks it up
                // again, which keeps within the bit budget.
                if (isLiteral(entry))
                    continue;
            }
        }
        in.consume(codeBits(entry));
        const uint32_t kind = kindOf(entry);
        if (kind != kLength) {
            if (kind != kEndOfBlock)
                error = "invalid literal or length code";
            break;
        }
        const uint32_t length = valueOf(entry) + in.take(extraBits(entry));
        // The distance code and its extra bits can take 15 + 13 = 28 bits, more than may remain
        // after two literals and a length.
        if (!in.refill()) {
            error = kTruncated;
            break;
        }
        entry = lookup(distanceTable, in.bits, kDistancePrimaryBits);
        in.consume(codeBits(entry));
        if (kindOf(entry) != kDistance) {
            error = "invalid distance code";
            break;
        }
        const uint32_t distance = valueOf(entry) + in.take(extraBits(entry));
        // Matches may reach back over earlier blocks, but not before the first output byte.
        if (distance > static_cast<size_t>(out - start)) {
            error = "distance reaches before the start of the data";
            break;
        }
        if (length > static_cast<size_t>(end - out)) {
            error = kTooMuchData;
            break;
        }
        copyMatch(out, distance, length, end);
        out += length;
    }
    reader = in;
    output.pos = out;
    return error;
}

const char* copyStoredBlock(BitReader& in, Output& out) {
    // Guarantees that the buffer holds at least as many whole bytes as were padded, so the
    // subtraction below cannot go negative.
    if (in.overran())
        return kTruncated;
    // Drop the bits up to the byte boundary and give the whole buffered bytes
    // back to the input; padding bytes sit at the top of the buffer.
    in.consume(in.count & 7);
    // With 58 bits left and no padding, 2 are dropped and next moves back 7 bytes. Padding never
    // came from the input and is not given back.
    in.next -= (in.count >> 3) - in.padding;
    // Must be cleared as well: refill ORs new bytes over the buffer and relies on the old bits
    // matching the input at next, which no longer holds after the jump.
    in.bits = 0;
    in.count = 0;
    in.padding = 0;
    if (in.end - in.next < 4)
        return kTruncated;
    const uint32_t length = in.next[0] | in.next[1] << 8;
    const uint32_t complement = in.next[2] | in.next[3] << 8;
    in.next += 4;
    if (length != (~complement & 0xFFFFu))
        return "stored block length does not match its complement";
    if (length > static_cast<size_t>(in.end - in.next))
        return kTruncated;
    if (length > static_cast<size_t>(out.end - out.pos))
        return kTooMuchData;
    std::memcpy(out.pos, in.next, length);
    out.pos += length;
    in.next += length;
    return nullptr;
}

struct DynamicTables {
    uint32_t litLen[kLitLenTableSize];
    uint32_t distance[kDistanceTableSize];
};

// Reads the code lengths that define a block's two Huffman codes. Those lengths are themselves
// Huffman coded, so a small table is built first to decode them.
const char* readDynamicTables(BitReader& in, DynamicTables& tables) {
    in.refill();
    const uint32_t litLenCount = in.take(5) + 257;
    const uint32_t distanceCount = in.take(5) + 1;
    const uint32_t codeLengthCount = in.take(4) + 4;
    // The 5-bit fields can express up to 288 and 32. This limit also keeps the total within the
    // lengths array.
    if (litLenCount > 286 || distanceCount > 30)
        return "too many length or distance codes";

    // Symbols whose length is not sent keep 0, which means unused.
    uint8_t codeLengthLengths[kCodeLengthSymbols] = {};
    for (uint32_t i = 0; i < codeLengthCount; ++i) {
        // Up to 19 lengths of 3 bits are 57 bits, more than one refill guarantees.
        in.refill();
        codeLengthLengths[kCodeLengthOrder[i]] = static_cast<uint8_t>(in.take(3));
    }
    uint32_t codeLengthTable[kCodeLengthTableSize];
    if (!buildDecodeTable(codeLengthLengths, kCodeLengthSymbols, symbolEntries().codeLength,
                          kCodeLengthPrimaryBits, false, codeLengthTable, kCodeLengthTableSize))
        return "invalid code lengths code";

    uint8_t lengths[286 + 30];
    // Both sets of lengths form one sequence, as a repeat may start in the first and end in the
    // second.
    const uint32_t total = litLenCount + distanceCount;
    uint32_t n = 0;
    while (n < total) {
        if (!in.refill())
            return kTruncated;
        const uint32_t entry = lookup(codeLengthTable, in.bits, kCodeLengthPrimaryBits);
        if (kindOf(entry) == kInvalid)
            return "invalid code lengths code";
        in.consume(codeBits(entry));
        const uint32_t symbol = valueOf(entry);
        if (symbol < 16) {
            lengths[n++] = static_cast<uint8_t>(symbol);
            continue;
        }
        uint8_t repeated = 0;
        uint32_t repeat;
        // Symbol 16 repeats the previous length 3 to 6 times, 17 writes 3 to 10 zeros, and 18
        // writes 11 to 138 zeros.
        if (symbol == 16) {
            if (n == 0)
                return "repeated code length without a previous one";
            repeated = lengths[n - 1];
            repeat = 3 + in.take(2);
        } else if (symbol == 17) {
            repeat = 3 + in.take(3);
        } else {
            repeat = 11 + in.take(7);
        }
        if (repeat > total - n)
            return "code lengths run past the end";
        std::memset(lengths + n, repeated, repeat);
        n += repeat;
    }
    // Without this code the block could never end. The index is valid because at least 257 lengths
    // are read.
    if (lengths[256] == 0)
        return "no end-of-block code";
    if (!buildDecodeTable(lengths, static_cast<int>(litLenCount), symbolEntries().litLen,
                          kLitLenPrimaryBits, true, tables.litLen, kLitLenTableSize))
        return "invalid literal/length code lengths";
    if (!buildDecodeTable(lengths + litLenCount, static_cast<int>(distanceCount),
                          symbolEntries().distance, kDistancePrimaryBits, true, tables.distance,
                          kDistanceTableSize))
        return "invalid distance code lengths";
    return nullptr;
}

} // namespace

// The size returned counts the bytes written, also after an error. A stream that ends before
// filling the capacity is no error, so a caller expecting an exact size must compare it.
InflateResult inflateRaw(const uint8_t* input, size_t inputSize, uint8_t* output, size_t capacity) {
    BitReader in;
    in.next = input;
    in.end = input + inputSize;
    Output out{output, output, output + capacity};
    DynamicTables dynamic;
    const char* error = nullptr;
    bool finalBlock = false;
    while (!error && !finalBlock) {
        // refill reports only certain overruns, while overran is exact. Together they stop a
        // header from being read out of padding.
        if (!in.refill() || in.overran()) {
            error = kTruncated;
            break;
        }
        finalBlock = in.take(1) != 0;
        switch (in.take(2)) {
        case 0:
            error = copyStoredBlock(in, out);
            break;
        case 1:
            error = decodeHuffmanBlock(in, out, fixedTables().litLen, fixedTables().distance);
            break;
        case 2:
            error = readDynamicTables(in, dynamic);
            if (!error)
                error = decodeHuffmanBlock(in, out, dynamic.litLen, dynamic.distance);
            break;
        default:
            error = "invalid block type";
        }
    }
    // Whatever went wrong after the input ran out, the cause is the missing end.
    if (in.overran())
        error = kTruncated;
    return InflateResult{static_cast<size_t>(out.pos - out.start), error};
}
