#pragma once

#include <string>

// Who sits at each seat, kept between launches: the names typed and the
// photos picked in the players' menu. An empty name leaves the menu's own.
struct PlayerRoster {
    static constexpr int kSeats = 6;
    static constexpr int kPhotoCount = 10;
    // As many as the name fields of the players' menu hold.
    static constexpr size_t kNameUnits = 12;
    std::u16string names[kSeats];
    // Six different faces until the players pick their own.
    int photos[kSeats] = {0, 1, 2, 3, 4, 5};
};
