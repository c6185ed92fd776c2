#pragma once

#include <cerrno>
#include <cstdlib>
#include <string>

// A decimal count with nothing before or after it.
inline bool parseCount(const char* text, unsigned long& value) {
    if (*text < '0' || *text > '9')
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoul(text, &end, 10);
    return *end == '\0' && errno == 0;
}

// Reads a command line of "--name value" pairs in order: apply(name, value)
// takes one pair and returns what is wrong with it, or an empty text.
// --help or -h ends the reading and sets help. False, with error set, on the
// first bad pair or a name without its value.
template <class Apply>
bool readOptionPairs(int argc, char** argv, bool& help, std::string& error, Apply apply) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--help" || name == "-h") {
            help = true;
            return true;
        }
        if (i + 1 >= argc) {
            error = "missing value after " + name;
            return false;
        }
        error = apply(name, argv[++i]);
        if (!error.empty())
            return false;
    }
    return true;
}
