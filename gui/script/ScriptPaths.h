#pragma once

#include <string>

// The file a script names, under data/. A path that climbs out of it with
// ".." is refused (empty result): a menu script reaches only the game's data.
std::string scriptDataPath(const std::string& path);
