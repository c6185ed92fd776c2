#pragma once

// The mouse as the screens see it: the position of the last motion event and
// the buttons held (left, middle, right), followed in every screen.
struct Pointer {
    int x = 0, y = 0;
    int buttonsHeld[3] = {0, 0, 0};
};
