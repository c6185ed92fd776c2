#pragma once

#include <cstdio>
#include <cstring>

// Every tool answers --help (or -h) with its usage on standard output and
// status 0, and a bad command line with its usage on standard error and
// status 2.

inline bool asksForHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
    return false;
}

// An argument that looks like an option rather than a file name.
inline bool isOption(const char* argument) {
    return argument[0] == '-' && argument[1] != '\0';
}

// The status main returns.
inline int showUsage(const char* usage, bool asked) {
    std::fputs(usage, asked ? stdout : stderr);
    return asked ? 0 : 2;
}
