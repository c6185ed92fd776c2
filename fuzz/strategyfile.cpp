/*
 * Decodes arbitrary bytes as strategy tables and ignores the outcome, seeking only crashes.
 */
#include "game/expert/StrategyFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StrategyTables tables;
    std::string error;
    decodeStrategyTables(data, size, tables, error);
    return 0;
}
