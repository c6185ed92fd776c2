#include "tools/assetgen/Assets.h"

void writeSound(const std::string&) {}
