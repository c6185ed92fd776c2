#include "tools/assetgen/Assets.h"

void writePortraits(const std::string&) {}
