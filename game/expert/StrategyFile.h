#pragma once

#include "game/expert/ColumnTable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The strategy tables of the five column types as one file: a magic word,
// a format version, the number of values a table holds, the tables (column
// type, then little-endian 32-bit floats) and a CRC-32 of all before it.
struct StrategyTables {
    StoredColumnTable byType[5];
};

constexpr uint32_t kStrategyFileVersion = 1;

// The CRC-32 (IEEE) that ends a file, of the bytes before it.
uint32_t strategyChecksum(const uint8_t* data, size_t size);

std::vector<uint8_t> encodeStrategyTables(const StrategyTables& tables);

// Fills tables from a file's bytes, or says in error why it cannot: a
// wrong magic word, version or size, a bad checksum, a value no game can
// have. tables is left unchanged then.
bool decodeStrategyTables(const uint8_t* data, size_t size, StrategyTables& tables,
                          std::string& error);

bool writeStrategyFile(const std::string& path, const StrategyTables& tables, std::string& error);
bool readStrategyFile(const std::string& path, StrategyTables& tables, std::string& error);
