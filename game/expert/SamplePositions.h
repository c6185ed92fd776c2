#pragma once

#include "game/GameState.h"

#include <vector>

// Turns after a first throw for timing the expert: one player, five columns
// (one of each type), each column with the same number of cells already
// filled (in order for Downward and Upward), and random faces. The same seed
// gives the same positions.
std::vector<GameState> fiveColumnSamplePositions(int count, unsigned seed);
