#include "app/PlayersFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

// Reading any text, then writing what was read and reading that again,
// gives the same roster.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlayerRoster roster;
    parsePlayers(std::string(reinterpret_cast<const char*>(data), size), roster);
    PlayerRoster again;
    parsePlayers(formatPlayers(roster), again);
    for (int seat = 0; seat < PlayerRoster::kSeats; ++seat)
        if (again.names[seat] != roster.names[seat] || again.photos[seat] != roster.photos[seat])
            std::abort();
    return 0;
}
