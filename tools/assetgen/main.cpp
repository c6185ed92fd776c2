// assetgen DATA_DIR: writes every generated picture, model, music and sound
// file of the game into DATA_DIR and prints how many and how long it took.
// The same program always writes the same bytes.
#include "tools/ToolUsage.h"
#include "tools/assetgen/Assets.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>

int main(int argc, char** argv) {
    const char* const usage = "usage: assetgen DATA_DIR\n";
    if (asksForHelp(argc, argv))
        return showUsage(usage, true);
    if (argc != 2 || isOption(argv[1]))
        return showUsage(usage, false);
    const auto start = std::chrono::steady_clock::now();
    try {
        writeAllAssets(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "assetgen: %s\n", error.what());
        return 1;
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    int files = 0;
    uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[1]))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') {
            ++files;
            bytes += entry.file_size();
        }
    std::printf("assetgen: written in %lld ms; %s now holds %d files, %ju KiB\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()),
                argv[1], files, bytes / 1024);
    return 0;
}
