/*
 * Checks that strategy tables survive a trip through their file format and that damaged data is
 * refused with a fitting reason. Tables built in memory are written and read back, then one
 * encoded copy is damaged in a different way per case and decoded, for some cases through a real
 * file as well. The damage relies on the byte layout: a 16-byte header, then each table's column
 * type and its float values, and a checksum in the last four bytes.
 */
#include "game/expert/StrategyFile.h"
#include "game/expert/ColumnIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>

namespace {

StrategyTables someTables() {
    StrategyTables tables;
    for (int type = 0; type < 5; ++type) {
        tables.byType[type].columnType = type;
        tables.byType[type].values.resize(ColumnIndex::get().size());
        // Values run from 0.5 to 299.5, so none is refused as negative, and each is exact as a
        // float, so the round trip can compare with plain equality. Adding the type makes the
        // tables differ, which would expose a swap: entry 100 of type 2 is 702 % 300 + 0.5 =
        // 102.5.
        for (size_t i = 0; i < tables.byType[type].values.size(); ++i)
            tables.byType[type].values[i] = static_cast<double>((i * 7 + type) % 300) + 0.5;
    }
    return tables;
}

// Puts a valid checksum back after a change, so the checks behind it are
// the ones that answer.
void reseal(std::vector<uint8_t>& bytes) {
    // The checksum covers everything before its own four bytes and is stored lowest byte first.
    uint32_t crc = strategyChecksum(bytes.data(), bytes.size() - 4);
    for (int i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
}

void putFloat(std::vector<uint8_t>& bytes, size_t at, float value) {
    std::memcpy(&bytes[at], &value, sizeof value);
}

TEST(StrategyFileTest, WrittenTablesReadBack) {
    StrategyTables written = someTables();
    const char* path = "strategy-roundtrip.bin";
    std::string error;
    ASSERT_TRUE(writeStrategyFile(path, written, error)) << error;
    StrategyTables read;
    ASSERT_TRUE(readStrategyFile(path, read, error)) << error;
    for (int type = 0; type < 5; ++type) {
        EXPECT_EQ(read.byType[type].columnType, type);
        EXPECT_EQ(read.byType[type].values, written.byType[type].values);
    }
    std::remove(path);
}

// Each broken file is refused with a reason, and leaves the tables as they were.
TEST(StrategyFileTest, BrokenFilesAreRefused) {
    const std::vector<uint8_t> good = encodeStrategyTables(someTables());
    // Skips the header and the first table's four-byte column type.
    const size_t firstValue = 16 + 4;
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* reason;
    };
    // The cases also fix the order of the checks. The magic word, size and version cases leave the
    // checksum stale and still expect their own reason, so those checks must come before it; the
    // value and column type cases are resealed to get past it.
    const Case cases[] = {
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }, "not a strategy file"},
        {"cut in the header", [](std::vector<uint8_t>& b) { b.resize(10); }, "not a strategy file"},
        {"truncated", [](std::vector<uint8_t>& b) { b.pop_back(); }, "size"},
        {"one byte too many", [](std::vector<uint8_t>& b) { b.push_back(0); }, "size"},
        {"another magic word", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, "not a strategy file"},
        {"a newer version", [](std::vector<uint8_t>& b) { b[8] = 2; }, "version"},
        {"a flipped bit", [](std::vector<uint8_t>& b) { b[b.size() / 2] ^= 4; }, "checksum"},
        {"a NaN value",
         [&](std::vector<uint8_t>& b) {
             // NaN compares false with every number, so a test for values below 0 alone would let
             // it through.
             putFloat(b, firstValue, NAN);
             reseal(b);
         },
         "out of range"},
        {"a negative value",
         [&](std::vector<uint8_t>& b) {
             putFloat(b, firstValue, -1);
             reseal(b);
         },
         "out of range"},
        {"tables out of order",
         [](std::vector<uint8_t>& b) {
             // The first table has to be type 0, so a 3 here breaks the order.
             b[16] = 3;
             reseal(b);
         },
         "column type"},
    };
    // The file reader takes the bytes in pieces: these cases also go
    // through a file, one for each piece that can be short or wrong.
    const std::set<std::string> throughFile = {"cut in the header", "truncated", "a flipped bit",
                                               "tables out of order"};
    const char* path = "broken-strategy.bin";
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        // Matched by the case's name: a case renamed only in the table would silently lose its run
        // through the file.
        const bool viaFile = throughFile.count(c.what) > 0;
        if (viaFile) {
            std::FILE* file = std::fopen(path, "wb");
            ASSERT_NE(file, nullptr);
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
        for (bool fromFile : {false, viaFile}) {
            StrategyTables tables;
            // 42 is no column type, so finding it afterwards shows that the refused read did not
            // overwrite it.
            tables.byType[0].columnType = 42;
            std::string error;
            bool read = fromFile ? readStrategyFile(path, tables, error)
                                 : decodeStrategyTables(bytes.data(), bytes.size(), tables, error);
            EXPECT_FALSE(read) << c.what;
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
            EXPECT_EQ(tables.byType[0].columnType, 42) << c.what;
        }
    }
    std::remove(path);
    StrategyTables tables;
    std::string error;
    // The undamaged bytes still decode, so the refusals above come from the damage alone.
    EXPECT_TRUE(decodeStrategyTables(good.data(), good.size(), tables, error)) << error;
}

TEST(StrategyFileTest, MissingFileIsRefused) {
    StrategyTables tables;
    std::string error;
    // The reason has to name the path that could not be read.
    EXPECT_FALSE(readStrategyFile("no-such-strategy.bin", tables, error));
    EXPECT_NE(error.find("no-such-strategy.bin"), std::string::npos) << error;
}

} // namespace
