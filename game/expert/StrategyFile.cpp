#include "game/expert/StrategyFile.h"

#include "game/expert/ColumnIndex.h"

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>

namespace {

constexpr char kMagic[8] = {'D', 'Z', 'S', 'T', 'R', 'A', 'T', '\n'};
constexpr size_t kHeaderSize = sizeof kMagic + 4 + 4;
// No column scores more than this much: a value above is a broken file.
constexpr float kHighestValue = 2000;

void put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t get32(const uint8_t* at) {
    return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

} // namespace

uint32_t strategyChecksum(const uint8_t* data, size_t size) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
        crc = (crc >> 8) ^ table[(crc ^ data[i]) & 0xFF];
    return ~crc;
}

std::vector<uint8_t> encodeStrategyTables(const StrategyTables& tables) {
    const size_t count = ColumnIndex::get().size();
    std::vector<uint8_t> out(std::begin(kMagic), std::end(kMagic));
    put32(out, kStrategyFileVersion);
    put32(out, static_cast<uint32_t>(count));
    for (const ColumnTable& table : tables.byType) {
        put32(out, static_cast<uint32_t>(table.columnType));
        for (size_t i = 0; i < count; ++i) {
            float value = i < table.values.size() ? static_cast<float>(table.values[i]) : 0.0f;
            uint32_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            put32(out, bits);
        }
    }
    put32(out, strategyChecksum(out.data(), out.size()));
    return out;
}

bool decodeStrategyTables(const uint8_t* data, size_t size, StrategyTables& tables,
                          std::string& error) {
    const size_t count = ColumnIndex::get().size();
    const size_t expected = kHeaderSize + 5 * (4 + 4 * count) + 4;
    if (size < kHeaderSize || std::memcmp(data, kMagic, sizeof kMagic) != 0) {
        error = "not a strategy file";
        return false;
    }
    if (get32(data + 8) != kStrategyFileVersion) {
        error = "format version " + std::to_string(get32(data + 8)) + ", expected " +
                std::to_string(kStrategyFileVersion);
        return false;
    }
    if (get32(data + 12) != count || size != expected) {
        error = "size " + std::to_string(size) + " bytes, expected " + std::to_string(expected);
        return false;
    }
    if (strategyChecksum(data, size - 4) != get32(data + size - 4)) {
        error = "checksum mismatch";
        return false;
    }
    StrategyTables read;
    const uint8_t* at = data + kHeaderSize;
    for (int type = 0; type < 5; ++type) {
        ColumnTable& table = read.byType[type];
        table.columnType = static_cast<int>(get32(at));
        at += 4;
        if (table.columnType != type) {
            error = "table " + std::to_string(type) + " holds column type " +
                    std::to_string(table.columnType);
            return false;
        }
        table.values.resize(count);
        for (size_t i = 0; i < count; ++i, at += 4) {
            uint32_t bits = get32(at);
            float value;
            std::memcpy(&value, &bits, sizeof value);
            if (!(value >= 0 && value <= kHighestValue)) {
                error = "value out of range in table " + std::to_string(type);
                return false;
            }
            table.values[i] = value;
        }
    }
    tables = std::move(read);
    return true;
}

bool writeStrategyFile(const std::string& path, const StrategyTables& tables, std::string& error) {
    std::vector<uint8_t> bytes = encodeStrategyTables(tables);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool readStrategyFile(const std::string& path, StrategyTables& tables, std::string& error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0) {
        error = "cannot open " + path;
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = "cannot read " + path;
        return false;
    }
    if (!decodeStrategyTables(bytes.data(), bytes.size(), tables, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}
