#pragma once

#include "game/PlayerRoster.h"

#include <string>

// The roster as text: one line per seat, in seat order, "PHOTO NAME" with the
// photo's number (0..9) and the name in UTF-8. A line that cannot be read
// leaves its seat as it was; a name is cut to the units a name field holds,
// and units that cannot be shown (control characters, characters beyond
// 16 bits, broken UTF-8) are dropped.
void parsePlayers(const std::string& text, PlayerRoster& roster);
std::string formatPlayers(const PlayerRoster& roster);

// The roster's file beside the settings file at settingsPath.
std::string playersPath(const std::string& settingsPath);
// A missing file leaves the roster as it is; false when it could not be read.
bool readPlayers(const std::string& path, PlayerRoster& roster);
// Replaces the file whole or not at all; false when it could not be written.
bool writePlayers(const std::string& path, const PlayerRoster& roster);
