#pragma once

#include "game/Settings.h"

#include <string>

// Reads "*KEY value" pairs from text into settings. Unknown tokens are
// skipped, missing keys keep their value, the last of repeated keys wins, and
// every value is then clamped to the range the game supports.
void parseConfig(const std::string& text, Settings& settings);

// Both throw FileException("config.ini", CannotOpen) when the file cannot be
// opened or written. writeConfig replaces the file atomically: a failed write
// leaves the previous file whole.
void readConfig(const std::string& path, Settings& settings);
void writeConfig(const std::string& path, const Settings& settings);
