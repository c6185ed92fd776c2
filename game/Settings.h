#pragma once

// The player's settings, read from config.ini at start and written back at
// exit; the options and player menus change them in between.
struct Settings {
    int screenWidth = 800;
    int screenHeight = 600;
    int musicOn = 1;
    int soundOn = 1;
    int playerCount = 2;
    int useCoefficients = 0;
    int columnCount = 2;
    int columnTypes[5] = {0, 0, 0, 0, 0};
    int control[6] = {0, 1, 1, 1, 1, 1}; // 0 human, 1 computer
};
