/*
 * Feeds raw DEFLATE streams to inflateRaw and checks the text or error message that comes back,
 * then tests Huffman decode tables directly. Well-formed streams come mostly from hex constants
 * turned into bytes by fromHex, while most malformed ones are assembled with BitWriter, starting
 * from fixedBlock or dynamicHeader. Both kinds pass through inflateToText, which reduces a result
 * to strings that are easy to compare. The table tests need no stream: they look entries up by
 * index and check which sets of code lengths are accepted.
 */
#include "engine/png/Inflate.h"
#include "engine/png/InflateHuffman.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> fromHex(const char* hex) {
    std::vector<uint8_t> bytes;
    // Testing both characters stops the loop at the terminator, so an odd last digit is dropped
    // rather than read past.
    for (; hex[0] && hex[1]; hex += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(hex, 2), nullptr, 16)));
    return bytes;
}

struct Inflated {
    std::string text;
    std::string error;
};

// Keeps only the bytes reported as written, and turns a null error into an empty string, so a test
// for success compares with "". On failure the text holds whatever was written before the error.
Inflated inflateToText(const std::vector<uint8_t>& stream, size_t capacity = 4096) {
    std::vector<uint8_t> out(capacity);
    InflateResult result = inflateRaw(stream.data(), stream.size(), out.data(), capacity);
    return {std::string(out.begin(), out.begin() + result.written),
            result.error ? result.error : ""};
}

// Builds streams bit by bit, least significant bit first as DEFLATE packs them.
class BitWriter {
  public:
    BitWriter& bits(uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            // A fresh zero byte is needed at each multiple of eight bits, including the very
            // first. For example bits(1, 1).bits(1, 2) sets bits 0 and 1 and leaves bit 2 clear,
            // giving the byte 0x03.
            if (used_ % 8 == 0)
                bytes_.push_back(0);
            bytes_.back() |= static_cast<uint8_t>((value >> i & 1) << (used_ % 8));
            ++used_;
        }
        return *this;
    }
    // Huffman codes go most significant bit first.
    BitWriter& code(uint32_t value, int count) {
        // Sends the bits one at a time from the top: code(1, 7) writes six zeros and then a one,
        // where bits(1, 7) would write the one first.
        for (int i = count - 1; i >= 0; --i)
            bits(value >> i & 1, 1);
        return *this;
    }
    // The unused high bits of the last byte are zero. The reference points into the writer, so a
    // caller using a temporary writer must copy the bytes within the same expression, as the case
    // table below does.
    const std::vector<uint8_t>& bytes() const { return bytes_; }

  private:
    std::vector<uint8_t> bytes_;
    // Total bits written so far; its remainder by 8 is the next free position in the last byte.
    int used_ = 0;
};

const char* const kFixedHello = "cb48cdc9c957c840271501";
const char* const kStored = "010c00f3ff73746f726564206279746573";
// Level 9 of the throws text below: one dynamic-Huffman block.
const char* const kDynamic =
    "6dd44b8a42311040d1b9aba825a47ef96d47051b1a0411dcbea1875d777a7990aa43f2de8fd7f3236d4b93dbcff5"
    "2e8ffbefedf2fe8bba6594685bb444df324b8c2d56626e5925f62d5ee23807d599e69628719d4feb507a96ca5acf"
    "565ae7d2b357afd5d12508469364b4138d0eb2d14938ba48c71af298928f190299139005025912907502b281376712"
    "902d02f24640ae04e44640ee08e441409e08e49d807c20904f02f24540d108289480c2f071390145105024014547a0"
    "180414138162115036044a25a034024a27a00c02ca24a0ecf8fb190494938072fd03fa02";

std::string throwsText() {
    std::string text;
    char line[64];
    for (int i = 0; i < 60; ++i) {
        // The product is taken before the remainder, so the second number runs from 0 to 12. For i
        // = 59 it is 413 % 13 = 10, and that line with its terminator takes 24 of the 64 bytes.
        std::snprintf(line, sizeof line, "throw %d: %d dice held\n", i, i * 7 % 13);
        text += line;
    }
    return text;
}

TEST(InflateTest, DecodesEachBlockType) {
    EXPECT_EQ(inflateToText(fromHex(kStored)).text, "stored bytes");
    EXPECT_EQ(inflateToText(fromHex(kFixedHello)).text, "hello hello hello hello!");
    Inflated dynamic = inflateToText(fromHex(kDynamic));
    EXPECT_EQ(dynamic.error, "");
    EXPECT_EQ(dynamic.text, throwsText());
}

TEST(InflateTest, ReadsBlocksUntilTheFinalOne) {
    // A non-final stored block, then the final fixed block; bytes after the
    // final block are not part of the stream.
    std::vector<uint8_t> stream = {0x00, 0x03, 0x00, 0xFC, 0xFF, 'a', 'b', 'c'};
    // The stored block above has length 3, complement 0xFFFC and three data bytes. It ends on a
    // byte boundary, so the next block can be appended as whole bytes without shifting.
    for (uint8_t byte : fromHex(kFixedHello))
        stream.push_back(byte);
    stream.push_back(0xFF);
    Inflated result = inflateToText(stream);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.text, "abchello hello hello hello!");
}

TEST(InflateTest, OutputMustFitExactly) {
    // Exactly enough room succeeds; one byte less is refused rather than cut.
    const std::string text = throwsText();
    EXPECT_EQ(inflateToText(fromHex(kDynamic), text.size()).error, "");
    EXPECT_EQ(inflateToText(fromHex(kDynamic), text.size() - 1).error,
              "more data than the image needs");
    // The text has 12 bytes, so 11 is one short; stored blocks must obey the same limit as
    // compressed ones.
    EXPECT_EQ(inflateToText(fromHex(kStored), 11).error, "more data than the image needs");
}

TEST(InflateTest, TruncatedStreamsAreRefused) {
    for (const char* hex : {kStored, kFixedHello, kDynamic}) {
        const std::vector<uint8_t> whole = fromHex(hex);
        // The cuts leave nothing, part of a header, half the stream, or all but one byte. For the
        // stored stream, 4 bytes end inside the five-byte block header, before any data.
        for (size_t cut : {size_t{0}, size_t{1}, size_t{4}, whole.size() / 2, whole.size() - 1}) {
            std::vector<uint8_t> part(whole.begin(), whole.begin() + cut);
            EXPECT_EQ(inflateToText(part).error, "compressed data ends early")
                << hex << " cut at " << cut;
        }
    }
}

// Fixed-Huffman codes: literal/length 256..279 are 7 bits from 0, 280..287
// are 8 bits from 0xC0; distances are 5 bits.
BitWriter fixedBlock() {
    // The first bit marks the block as final and the next two select type 1. The chained calls
    // yield an lvalue reference, so the move lets the result take over the temporary's bytes
    // instead of copying them.
    return std::move(BitWriter().bits(1, 1).bits(1, 2));
}

// A dynamic block header with the given code-length-code lengths (in the
// stream's order 16, 17, 18, 0, 8, ...).
BitWriter dynamicHeader(uint32_t litLenCount, uint32_t distanceCount,
                        const std::vector<uint32_t>& codeLengthLengths) {
    BitWriter w;
    // The counts are sent less their minimums, 257 and 1, in five bits each. That leaves room for
    // the refused values: 287 and 31 are both sent as 30.
    w.bits(1, 1).bits(2, 2).bits(litLenCount - 257, 5).bits(distanceCount - 1, 5);
    // At least four lengths must be passed, because the count is sent less 4 and a shorter list
    // would wrap around.
    w.bits(static_cast<uint32_t>(codeLengthLengths.size()) - 4, 4);
    for (uint32_t length : codeLengthLengths)
        w.bits(length, 3);
    return w;
}

TEST(InflateTest, MalformedStreamsAreRefused) {
    struct Case {
        const char* what;
        std::vector<uint8_t> stream;
        const char* error;
    };
    // In the fixed blocks, code(1, 7) is symbol 257, a match of length 3. Distance symbol 0 means
    // 1 byte back, too far with no output, and symbol 1 means 2 back, too far after a single 'a'.
    // Symbol 18 writes 11 zeros plus its seven extra bits. Two runs of 138 make 276, past the 258
    // lengths declared, while 138 + 120 fills exactly 258 and leaves symbol 256 without a code. In
    // the last case 3 + 138 + 115 = 256, so the next length falls on symbol 256.
    const Case cases[] = {
        {"block type 3", {0x07, 0, 0, 0}, "invalid block type"},
        {"stored length vs complement",
         {0x01, 0x03, 0x00, 0xFC, 0xFE, 'a', 'b', 'c'},
         "stored block length does not match its complement"},
        {"match before any output", fixedBlock().code(1, 7).code(0, 5).bytes(),
         "distance reaches before the start of the data"},
        {"match reaching too far", fixedBlock().code(0x30 + 'a', 8).code(1, 7).code(1, 5).bytes(),
         "distance reaches before the start of the data"},
        {"literal/length symbol 286", fixedBlock().code(0xC6, 8).bytes(),
         "invalid literal or length code"},
        {"distance symbol 30", fixedBlock().code(0x30 + 'a', 8).code(1, 7).code(30, 5).bytes(),
         "invalid distance code"},
        {"287 literal/length codes", dynamicHeader(287, 1, {1, 1, 1, 1}).bytes(),
         "too many length or distance codes"},
        {"31 distance codes", dynamicHeader(257, 31, {1, 1, 1, 1}).bytes(),
         "too many length or distance codes"},
        {"over-subscribed code length code", dynamicHeader(257, 1, {1, 1, 1, 1}).bytes(),
         "invalid code lengths code"},
        {"incomplete code length code", dynamicHeader(257, 1, {2, 0, 0, 2}).bytes(),
         "invalid code lengths code"},
        // Symbols 16 and 0 get one bit each: 0 is code 0, 16 is code 1.
        {"repeat with nothing to repeat", dynamicHeader(257, 1, {1, 0, 0, 1}).code(1, 1).bytes(),
         "repeated code length without a previous one"},
        // Symbols 18 and 0: 0 is code 0, 18 is code 1.
        {"zero run past the end",
         dynamicHeader(257, 1, {0, 0, 1, 1})
             .code(1, 1)
             .bits(127, 7)
             .code(1, 1)
             .bits(127, 7)
             .bytes(),
         "code lengths run past the end"},
        {"no end-of-block code",
         dynamicHeader(257, 1, {0, 0, 1, 1})
             .code(1, 1)
             .bits(127, 7)
             .code(1, 1)
             .bits(109, 7)
             .bytes(),
         "no end-of-block code"},
        // Code length code: 18 is code 0, 0 is 10, 1 is 11. Symbols 0, 1, 2
        // and 256 all get one bit: four one-bit codes cannot exist.
        {"over-subscribed literal/length code",
         dynamicHeader(258, 1, {0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2})
             .code(3, 2)
             .code(3, 2)
             .code(3, 2)
             .code(0, 1)
             .bits(127, 7)
             .code(0, 1)
             .bits(104, 7)
             .code(3, 2)
             .code(2, 2)
             .code(2, 2)
             .bytes(),
         "invalid literal/length code lengths"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(inflateToText(c.stream).error, c.error) << c.what;
}

TEST(InflateHuffmanTest, LongCodesGoThroughSubtables) {
    // Lengths 1, 2, ..., 14, 15, 15 form a complete code reaching the longest length.
    uint8_t lengths[16];
    uint32_t entries[16];
    for (int s = 0; s < 16; ++s) {
        // The lengths fill the code space exactly: 1/2 + 1/4 + ... + 1/32768, plus a second
        // 1/32768, is 1. The table can therefore be built with single codes disallowed.
        lengths[s] = static_cast<uint8_t>(s < 15 ? s + 1 : 15);
        entries[s] = huffman::makeEntry(huffman::kLiteral, 0, static_cast<uint32_t>(s));
    }
    std::vector<uint32_t> table(huffman::kLitLenTableSize);
    ASSERT_TRUE(huffman::buildDecodeTable(lengths, 16, entries, huffman::kLitLenPrimaryBits, false,
                                          table.data(), table.size()));
    // Canonical codes: s ones then a zero, and fifteen ones for the last one.
    for (int s = 0; s < 16; ++s) {
        // The first code bit is the lowest here, so s ones then a zero is the number with its low
        // s bits set. For s = 3 that is 0b0111, with the code's final zero in bit 3.
        const uint32_t streamBits = s < 15 ? (1u << s) - 1 : (1u << 15) - 1;
        uint32_t entry = table[streamBits & ((1u << huffman::kLitLenPrimaryBits) - 1)];
        // Codes longer than the primary index land on a link entry. Its value is the subtable's
        // start and its extra bits give the width of the second index, taken from the stream bits
        // after the primary ones.
        if (huffman::kindOf(entry) == huffman::kSubtable)
            entry = table[huffman::valueOf(entry) + ((streamBits >> huffman::kLitLenPrimaryBits) &
                                                     ((1u << huffman::extraBits(entry)) - 1))];
        EXPECT_EQ(huffman::valueOf(entry), static_cast<uint32_t>(s)) << s;
        // Even for an entry found through a subtable, codeBits is the length of the whole code,
        // not just the part after the primary bits.
        EXPECT_EQ(huffman::codeBits(entry), lengths[s]) << s;
    }
}

TEST(InflateHuffmanTest, OnlyDeflateToleratedIncompleteCodesAreAccepted) {
    const uint32_t entries[3] = {};
    uint32_t table[1 << 7];
    // Each call refills the one shared table, so a check on its contents must directly follow the
    // build it concerns. No length here exceeds 2, so the seven-bit primary table is enough.
    auto build = [&](std::vector<uint8_t> lengths, bool allowSingleCode) {
        return huffman::buildDecodeTable(lengths.data(), static_cast<int>(lengths.size()), entries,
                                         7, allowSingleCode, table, 1 << 7);
    };
    // Completeness is the sum of 1/2^length: 1/2 + 1/4 + 1/4 is 1 here, while the next two sets
    // give 3/2 and 3/4.
    EXPECT_TRUE(build({1, 2, 2}, false));
    EXPECT_FALSE(build({1, 1, 1}, true)) << "over-subscribed";
    EXPECT_FALSE(build({2, 2, 2}, true)) << "incomplete";
    EXPECT_TRUE(build({0, 1, 0}, true)) << "a single one-bit code";
    // The lone code is a 0 bit, so index 1 begins with the unused bit pattern and must decode as
    // invalid.
    EXPECT_EQ(huffman::kindOf(table[1]), huffman::kInvalid);
    EXPECT_FALSE(build({0, 1, 0}, false));
    EXPECT_FALSE(build({0, 2, 0}, true)) << "a single longer code";
    EXPECT_TRUE(build({0, 0, 0}, true)) << "no code at all";
    EXPECT_FALSE(build({0, 0, 0}, false));
}

} // namespace
