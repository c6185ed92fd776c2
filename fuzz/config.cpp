/*
 * Parses arbitrary bytes as configuration text into fresh settings, looking only for crashes.
 */
#include "app/Config.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Settings settings;
    parseConfig(std::string(reinterpret_cast<const char*>(data), size), settings);
    return 0;
}
