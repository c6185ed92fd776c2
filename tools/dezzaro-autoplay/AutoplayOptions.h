#pragma once

#include <string>
#include <vector>

struct AutoplayOptions {
    long games = 1000;
    unsigned long seed = 1;
    int players = 1;
    std::vector<int> types = {4}; // one free column
    int coefficients = 0;
    std::vector<int> controls; // per seat, Computer or Expert; seats not named play as computers
    std::string tablesPath = "data/strategy.bin";
    std::string tracePath;  // empty: no trace
    std::string recordDir;  // empty: no records
    std::string replayPath; // a record to replay instead of playing games
    long cutChecks = 0;     // records to cut and resume instead of playing games
    bool help = false;
};

extern const char* const kAutoplayUsage;

// Parses the command line; on a bad option returns false with a message.
bool parseAutoplayOptions(int argc, char** argv, AutoplayOptions& options, std::string& error);
