#pragma once

#include <string>

// The pictures the game's 3DS scenes name, written beside them.

// Die faces 1..6 in a 3 x 3 grid, face n in cell n - 1 (left to right, top
// to bottom); the last three cells are plain ivory.
constexpr int kDieAtlasColumns = 3;
void writeDieTexture(const std::string& path);
// Felt in the upper half, wood grain in the lower half.
void writeTrayTexture(const std::string& path);
void writeTableTexture(const std::string& path);
// A night sky with soft clouds, tiling left to right.
void writeSkyTexture(const std::string& path);
