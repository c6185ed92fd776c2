#pragma once

// Who plays a seat: the expert plays each column as well as it can be played.
enum PlayerControl { Human = 0, Computer = 1, Expert = 2 };

// Column types; each decides which cells a throw may fill.
enum ColumnType { Dry = 0, Announced = 1, Downward = 2, Upward = 3, Free = 4 };

// How long a computer player's turn lets each step be seen.
enum ComputerSpeed { ComputerSlow = 0, ComputerNormal = 1, ComputerFast = 2 };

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
    // As the configuration file holds them: ColumnType and PlayerControl values.
    int columnTypes[5] = {Dry, Dry, Dry, Dry, Dry};
    int control[6] = {Human, Computer, Computer, Computer, Computer, Computer};
    // A window unless the player asks for the whole screen.
    int fullScreen = 0;
    // How the game is shown, not how it is played: a state compares equal
    // whatever these are.
    int readDiceOnClick = 0; // 0: the faces are read as soon as the dice rest
    int computerSpeed = ComputerNormal;
};
