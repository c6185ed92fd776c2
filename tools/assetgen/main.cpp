// assetgen DATA_DIR: writes every generated picture, model, music and sound
// file of the game into DATA_DIR. The same program always writes the same
// bytes.
#include "tools/assetgen/Assets.h"

#include <cstdio>
#include <exception>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen DATA_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    try {
        std::filesystem::create_directories(dir + "/logo");
        std::filesystem::create_directories(dir + "/gui");
        writePictures(dir);
        writePortraits(dir);
        writeLogoTextures(dir);
        writeScenes(dir);
        writeGuiModels(dir);
        writeMusic(dir);
        writeSound(dir);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "assetgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
