#include "tools/assetgen/Assets.h"

void writeLogoTextures(const std::string&) {}
