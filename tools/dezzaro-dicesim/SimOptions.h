#pragma once

#include <string>

struct SimOptions {
    long throws = 1000;
    unsigned long seed = 1;
    float frameMsLow = 16; // equal ends: a steady frame rate
    float frameMsHigh = 16;
    // A scripted flick: the pointer's motion in pixels over a span in ms,
    // ending at the release; none (a click) by default.
    float flickDx = 0, flickDy = 0, flickMs = 0;
    bool help = false;
};

// Parses the command line; on a bad option returns false with a message.
bool parseSimOptions(int argc, char** argv, SimOptions& options, std::string& error);
