#pragma once

#include <string>

struct ScreenSize {
    int width = 0, height = 0;
};

// The desktop's size, as SDL tells it before the first video mode is set;
// zero when the video driver does not know it.
ScreenSize desktopSize();

// The window for a wanted size that full screen could not give: the wanted
// size when it fits the desktop, else the largest of the game's sizes that
// does, else the wanted shape shrunk to the desktop. An unknown desktop
// keeps the wanted size.
ScreenSize fitWindow(ScreenSize wanted, ScreenSize desktop);

// Windows open centred on the screen unless the player placed them through
// SDL's own variables.
void centreWindows();

// The window's title and its icon, a PNG picture with alpha; a picture that
// cannot be read leaves the window without one and is logged.
void dressWindow(const char* title, const std::string& iconPath);
