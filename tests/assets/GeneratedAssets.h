#pragma once

#include "tools/assetgen/Assets.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

// What one generator writes, made on first use into a temporary folder of
// its own (every test runs in a process of its own, so each makes only what
// it reads); the folders are removed at exit.
class GeneratedAssets {
  public:
    using Writer = void (*)(const std::string& dir);

    static std::string path(Writer writer, const std::string& name) {
        return dir(writer) + "/" + name;
    }

    static const std::string& dir(Writer writer) {
        static GeneratedAssets instance;
        auto found = instance.dirs_.find(writer);
        if (found != instance.dirs_.end())
            return found->second;
        char pattern[] = "/tmp/dezzaro-assets-XXXXXX";
        std::string dir = mkdtemp(pattern);
        std::filesystem::create_directories(dir + "/logo");
        std::filesystem::create_directories(dir + "/gui");
        writer(dir);
        return instance.dirs_[writer] = dir;
    }

  private:
    ~GeneratedAssets() {
        for (const auto& entry : dirs_)
            std::filesystem::remove_all(entry.second);
    }
    std::map<Writer, std::string> dirs_;
};

inline std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
