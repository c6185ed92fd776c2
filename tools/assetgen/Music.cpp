#include "tools/assetgen/Assets.h"

void writeMusic(const std::string&) {}
