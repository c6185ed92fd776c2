/*
 * Makes the folders before any writer runs; create_directories also makes dir itself, and a writer
 * that throws skips the rest.
 */
#include "tools/assetgen/Assets.h"

#include <filesystem>

void writeAllAssets(const std::string& dir) {
    std::filesystem::create_directories(dir + "/logo");
    std::filesystem::create_directories(dir + "/gui");
    writePictures(dir);
    writeIcons(dir);
    writePortraits(dir);
    writeLogoTextures(dir);
    writeScenes(dir);
    writeGuiModels(dir);
    writeMusic(dir);
    writeSound(dir);
}
