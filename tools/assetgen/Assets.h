#pragma once

#include <string>

// Each writes its files into the data directory `dir` (which exists) and
// throws std::runtime_error when a file cannot be written.
void writePictures(const std::string& dir);
// icons/dezzaro-48.png, -128 and -256, in a folder of their own.
void writeIcons(const std::string& dir);
void writePortraits(const std::string& dir);
void writeLogoTextures(const std::string& dir);
void writeScenes(const std::string& dir);
void writeGuiModels(const std::string& dir);
void writeMusic(const std::string& dir);
void writeSound(const std::string& dir);

// All of the above, after creating `dir` and its logo/ and gui/ folders.
void writeAllAssets(const std::string& dir);
