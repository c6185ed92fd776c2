#pragma once

#include <string>
#include <vector>

// Where the settings are read at start and written at exit. An empty
// readFrom starts from the built-in defaults; an empty writeTo keeps
// nothing (the player's folder cannot be written).
struct SettingsFiles {
    std::string readFrom = "data/config.ini";
    std::string writeTo = "data/config.ini";
    // Where the game records are kept, ending with "/"; empty: none.
    std::string recordFolder;
};

// The player's file of that name in the folder of the settings file at
// settingsPath; empty when no settings file is written.
inline std::string fileBesideSettings(const std::string& settingsPath, const char* name) {
    if (settingsPath.empty())
        return "";
    const size_t slash = settingsPath.rfind('/');
    return (slash == std::string::npos ? std::string() : settingsPath.substr(0, slash + 1)) + name;
}

// What the search for the game's folders looks at: the environment and
// where the program runs from.
struct PathEnvironment {
    std::string home;          // $HOME
    std::string configHome;    // $XDG_CONFIG_HOME, empty when unset
    std::string stateHome;     // $XDG_STATE_HOME, empty when unset
    std::string programFolder; // the folder of the running binary
    std::string installedData; // the data folder of the configured install prefix
};

// The environment of this process; the program's folder comes from
// /proc/self/exe, so a start through a symbolic link finds the real one.
PathEnvironment processEnvironment();

struct GamePaths {
    std::string dataFolder;   // the read-only data, ending with "/"
    std::string playerFolder; // config.ini and the scores, ending with "/"; empty: none
    std::string logFile;      // empty: the standard error stream
    SettingsFiles settings;
    // Said first in the log: the folders in use and what went wrong with them.
    std::vector<std::string> logLines;
};

// Finds the data (data/ in the working directory when it holds the game's
// data, else beside the binary, else under the install prefix) and the
// player's files. A working directory with its own data/config.ini keeps
// everything there and log.txt beside it, as a game run from its build
// folder always did. Otherwise the player's folder is under the XDG config
// home and the log under the XDG state home; both are created, and a first
// start copies the shipped config.ini into the player's folder. A folder
// that cannot be written is logged and the game runs on without it.
GamePaths findGamePaths(const PathEnvironment& environment);
