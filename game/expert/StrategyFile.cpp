/*
 * Turns the strategy tables into bytes and back. Writing builds the whole file in memory, checksum
 * last, and stores it in one go. Both readers wrap their input in a ByteSource and share decode,
 * which takes the parts in file order and sums them as they come. The result reaches the caller's
 * tables only after the last check, so a failed read leaves them as they were.
 */
#include "game/expert/StrategyFile.h"

#include "game/expert/ColumnIndex.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

namespace {

constexpr char kMagic[8] = {'D', 'Z', 'S', 'T', 'R', 'A', 'T', '\n'};
// 16 bytes: the magic word at 0, the version at 8, the values per table at 12.
constexpr size_t kHeaderSize = sizeof kMagic + 4 + 4;
// No column scores more than this much: a value above is a broken file.
constexpr float kHighestValue = 2000;

void put32(std::vector<uint8_t>& out, uint32_t value) {
    // Lowest byte first, whatever the host's order: 0x01020304 goes out as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t get32(const uint8_t* at) {
    // The top byte is widened to unsigned first, since 0x80 or more shifted by 24 would not fit an
    // int.
    return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

constexpr bool kLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

// A float copied as the file holds it (little-endian) to the host's order.
float fromFileOrder(float stored) {
    uint8_t bytes[4];
    std::memcpy(bytes, &stored, 4);
    uint32_t bits = get32(bytes);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

} // namespace

// Eight bytes a step (slicing by eight): the tables load in a few
// milliseconds rather than a tenth of a second.
namespace {

// The running CRC-32 (before its final inversion) over more bytes.
uint32_t updateChecksum(uint32_t crc, const uint8_t* data, size_t size) {
    // tables[0] is the usual CRC table for one byte; tables[k][n] is the effect of byte n followed
    // by k zero bytes. Built on the first call only.
    static const auto tables = [] {
        std::array<std::array<uint32_t, 256>, 8> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            // 0u - (c & 1) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied without a branch.
            for (int bit = 0; bit < 8; ++bit)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
            t[0][n] = c;
        }
        for (uint32_t n = 0; n < 256; ++n)
            for (int k = 1; k < 8; ++k)
                t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
        return t;
    }();
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        // The running CRC mixes into the first four bytes only. The first byte has seven more
        // behind it in the step and so goes through tables[7], the last through tables[0].
        uint32_t low = crc ^ get32(data + i);
        uint32_t high = get32(data + i + 4);
        crc = tables[7][low & 0xFF] ^ tables[6][(low >> 8) & 0xFF] ^ tables[5][(low >> 16) & 0xFF] ^
              tables[4][low >> 24] ^ tables[3][high & 0xFF] ^ tables[2][(high >> 8) & 0xFF] ^
              tables[1][(high >> 16) & 0xFF] ^ tables[0][high >> 24];
    }
    // The up to seven bytes left go one at a time. Since the result is not inverted, a later call
    // can go on from it: sums over consecutive pieces equal one sum over the whole.
    for (; i < size; ++i)
        crc = (crc >> 8) ^ tables[0][(crc ^ data[i]) & 0xFF];
    return crc;
}

// Where the decoder takes its bytes from, in order: a buffer, or a file
// read straight into the tables.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // True only when all the bytes asked for were delivered; after false the contents of into are
    // not to be used.
    virtual bool take(void* into, size_t bytes) = 0;
};

// Borrows the buffer, which must outlive it.
class BufferSource : public ByteSource {
  public:
    BufferSource(const uint8_t* data, size_t size) : at_(data), left_(size) {}
    bool take(void* into, size_t bytes) override {
        if (bytes > left_)
            return false;
        std::memcpy(into, at_, bytes);
        at_ += bytes;
        left_ -= bytes;
        return true;
    }

  private:
    const uint8_t* at_;
    size_t left_;
};

// Reads from the file's current position and does not close it; the caller keeps ownership.
class FileSource : public ByteSource {
  public:
    explicit FileSource(std::FILE* file) : file_(file) {}
    bool take(void* into, size_t bytes) override {
        return std::fread(into, 1, bytes, file_) == bytes;
    }

  private:
    std::FILE* file_;
};

// Reads a file of size bytes. The checksum is checked before any other
// fault of the tables is told, so a damaged file reads as damaged.
bool decode(ByteSource& in, size_t size, StrategyTables& tables, std::string& error) {
    const size_t count = ColumnIndex::get().size();
    // Header, five tables of a type and count values, checksum. A count of 1000 would give 16 + 5
    // * 4004 + 4 = 20040 bytes. The size must match exactly, so extra bytes at the end are refused
    // too.
    const size_t expected = kHeaderSize + 5 * (4 + 4 * count) + 4;
    uint8_t header[kHeaderSize];
    if (size < kHeaderSize || !in.take(header, kHeaderSize) ||
        std::memcmp(header, kMagic, sizeof kMagic) != 0) {
        error = "not a strategy file";
        return false;
    }
    if (get32(header + 8) != kStrategyFileVersion) {
        error = "format version " + std::to_string(get32(header + 8)) + ", expected " +
                std::to_string(kStrategyFileVersion);
        return false;
    }
    if (get32(header + 12) != count || size != expected) {
        error = "size " + std::to_string(size) + " bytes, expected " + std::to_string(expected);
        return false;
    }
    uint32_t crc = updateChecksum(0xFFFFFFFFu, header, kHeaderSize);
    StrategyTables read;
    std::string fault;
    for (int type = 0; type < 5; ++type) {
        StoredColumnTable& table = read.byType[type];
        uint8_t typeBytes[4];
        table.values.resize(count);
        const size_t valueBytes = 4 * count;
        if (!in.take(typeBytes, 4) || !in.take(table.values.data(), valueBytes)) {
            error = "cannot read table " + std::to_string(type);
            return false;
        }
        // The sum covers the bytes as the file holds them, so it has to be taken before any value
        // is put in host order below.
        crc = updateChecksum(crc, typeBytes, 4);
        crc =
            updateChecksum(crc, reinterpret_cast<const uint8_t*>(table.values.data()), valueBytes);
        table.columnType = static_cast<int>(get32(typeBytes));
        if (!kLittleEndian)
            for (float& value : table.values)
                value = fromFileOrder(value);
        bool inRange = true;
        for (float value : table.values)
            inRange &= value >= 0 && value <= kHighestValue; // false for NaN too
        // Only the first fault is remembered, and reading goes on because the checksum needs the
        // remaining tables.
        if (fault.empty() && table.columnType != type)
            fault = "table " + std::to_string(type) + " holds column type " +
                    std::to_string(table.columnType);
        if (fault.empty() && !inRange)
            fault = "value out of range in table " + std::to_string(type);
    }
    uint8_t stored[4];
    // The stored sum is not part of what it covers, so it is compared and never added to crc.
    if (!in.take(stored, 4) || ~crc != get32(stored)) {
        error = "checksum mismatch";
        return false;
    }
    if (!fault.empty()) {
        error = fault;
        return false;
    }
    tables = std::move(read);
    return true;
}

} // namespace

uint32_t strategyChecksum(const uint8_t* data, size_t size) {
    return ~updateChecksum(0xFFFFFFFFu, data, size);
}

std::vector<uint8_t> encodeStrategyTables(const StrategyTables& tables) {
    const size_t count = ColumnIndex::get().size();
    std::vector<uint8_t> out(std::begin(kMagic), std::end(kMagic));
    put32(out, kStrategyFileVersion);
    put32(out, static_cast<uint32_t>(count));
    for (const StoredColumnTable& table : tables.byType) {
        put32(out, static_cast<uint32_t>(table.columnType));
        // Exactly count values are written whatever the table holds: missing ones become 0 and
        // surplus ones are dropped, so the length always fits what decode expects.
        for (size_t i = 0; i < count; ++i) {
            float value = i < table.values.size() ? static_cast<float>(table.values[i]) : 0.0f;
            uint32_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            put32(out, bits);
        }
    }
    // The sum is worked out before put32 appends to out, so it covers everything but itself.
    put32(out, strategyChecksum(out.data(), out.size()));
    return out;
}

bool decodeStrategyTables(const uint8_t* data, size_t size, StrategyTables& tables,
                          std::string& error) {
    BufferSource in(data, size);
    return decode(in, size, tables, error);
}

bool writeStrategyFile(const std::string& path, const StrategyTables& tables, std::string& error) {
    std::vector<uint8_t> bytes = encodeStrategyTables(tables);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the test below catches a late write error as well
    // as a failed open.
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool readStrategyFile(const std::string& path, StrategyTables& tables, std::string& error) {
    // Closes the file on each way out; fclose is not called when the open failed.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         std::fclose);
    // Stays -1 when the open or the seek fails, and the test below then stops before it seeks on a
    // null file.
    long size = -1;
    if (file && std::fseek(file.get(), 0, SEEK_END) == 0)
        size = std::ftell(file.get());
    if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) {
        error = "cannot open " + path;
        return false;
    }
    FileSource in(file.get());
    if (!decode(in, static_cast<size_t>(size), tables, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}
