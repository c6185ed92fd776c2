#pragma once

#include <lib3ds/file.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Lib3dsFileDeleter {
    void operator()(Lib3dsFile* file) const { lib3ds_file_free(file); }
};
using Lib3dsFilePtr = std::unique_ptr<Lib3dsFile, Lib3dsFileDeleter>;

// Reads a 3DS image with lib3ds through memory callbacks, after the mesh
// guard has mended what lib3ds cannot take. Null when lib3ds refuses it;
// what was mended or refused is appended to problems.
Lib3dsFilePtr read3dsFromMemory(std::vector<uint8_t> bytes, std::vector<std::string>& problems);
// The same for a file; null when it cannot be read.
Lib3dsFilePtr read3dsFromFile(const std::string& path, std::vector<std::string>& problems);
