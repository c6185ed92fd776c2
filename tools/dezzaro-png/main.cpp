// dezzaro-png FILE... [--alpha-mode N] [--time N]
//
// Prints "WIDTH HEIGHT CHECKSUM FILE" for each file, CHECKSUM being the
// FNV-1a 64-bit hash of the RGBA pixels the game receives, or
// "ERROR reason FILE". With --time N every good file is decoded N more times
// and the speed is printed in megabytes (10^6 bytes) of RGBA output per
// second. Exits 0 when every file decoded.
#include "engine/png/Png.h"
#include "tools/ToolUsage.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The command line after parsing. Files keep the order they were given in, and rounds at 0 means
// that no timing is done.
struct Options {
    std::vector<std::string> files;
    int alphaMode = 0;
    int rounds = 0;
};

// Accepts a decimal number from 0 to 1000000 that fills the whole text: "12x" fails because
// parsing stops at the x. A number too large for long comes back as the largest long and fails the
// upper bound. On failure value keeps what it had.
bool parseCount(const char* text, int& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < 0 || parsed > 1000000)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const bool alphaMode = std::strcmp(argv[i], "--alpha-mode") == 0;
        const bool time = std::strcmp(argv[i], "--time") == 0;
        if (alphaMode || time) {
            // The test for a missing value must come first, since ++i then steps onto that value
            // and the loop goes on after it. When an option is repeated, the last value wins.
            if (i + 1 == argc ||
                !parseCount(argv[++i], alphaMode ? options.alphaMode : options.rounds))
                return false;
        } else if (isOption(argv[i])) {
            return false;
        } else {
            options.files.push_back(argv[i]);
        }
    }
    return !options.files.empty();
}

// The XOR has to come before the multiplication, as the other order is a different hash. The
// product wraps modulo 2^64, and empty input returns the starting value.
uint64_t fnv1a64(const std::vector<uint8_t>& bytes) {
    uint64_t hash = 0xCBF29CE484222325ull;
    for (uint8_t byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

// A file that can't be opened and an empty one both give an empty vector; only opened tells them
// apart.
std::vector<uint8_t> readFile(const std::string& path, bool& opened) {
    std::ifstream in(path, std::ios::binary);
    opened = static_cast<bool>(in);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char** argv) {
    const char* const usage = "usage: dezzaro-png FILE... [--alpha-mode N] [--time N]\n";
    if (asksForHelp(argc, argv))
        return showUsage(usage, true);
    Options options;
    if (!parseOptions(argc, argv, options))
        return showUsage(usage, false);
    std::vector<std::vector<uint8_t>> goodFiles;
    bool allDecoded = true;
    for (const std::string& path : options.files) {
        bool opened;
        std::vector<uint8_t> contents = readFile(path, opened);
        Image image;
        // This text stands when the file did not open, because decodePng is then not called.
        std::string error = "cannot open the file";
        if (opened &&
            decodePng(contents.data(), contents.size(), image, options.alphaMode, &error)) {
            std::printf("%d %d %016" PRIx64 " %s\n", image.width, image.height,
                        fnv1a64(image.pixels), path.c_str());
            // Keeps the encoded bytes in memory so that the timing below includes no disk reads.
            // Files that failed are left out of it.
            goodFiles.push_back(std::move(contents));
        } else {
            std::printf("ERROR %s %s\n", error.c_str(), path.c_str());
            allDecoded = false;
        }
    }
    if (options.rounds > 0 && !goodFiles.empty()) {
        double outputBytes = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int round = 0; round < options.rounds; ++round) {
            for (const std::vector<uint8_t>& file : goodFiles) {
                // A new image in each pass makes every decode start from the same empty state.
                Image image;
                decodePng(file.data(), file.size(), image, options.alphaMode);
                outputBytes += static_cast<double>(image.pixels.size());
            }
        }
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        // Speed counts decoded bytes, not file bytes: 10 rounds over one image of 4,000,000 pixel
        // bytes in 0.5 s give 80.0 MB/s.
        std::printf("%.1f MB/s (%zu files, %d rounds, %.3f s)\n",
                    outputBytes / 1e6 / seconds.count(), goodFiles.size(), options.rounds,
                    seconds.count());
    }
    return allDecoded ? 0 : 1;
}
