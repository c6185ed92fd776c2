// assetgen DATA_DIR: writes every generated picture, model, music and sound
// file of the game into DATA_DIR. The same program always writes the same
// bytes.
#include "tools/assetgen/Assets.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen DATA_DIR\n");
        return 2;
    }
    try {
        writeAllAssets(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "assetgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
