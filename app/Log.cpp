/*
 * Formats each message into one shared buffer and appends it to the chosen file or to standard
 * error.
 */
#include "app/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {
bool firstWrite = true;
char buffer[720];
std::string logFile = "log.txt";
} // namespace

void restartLog() {
    firstWrite = true;
}

void setLogFile(const std::string& path) {
    logFile = path;
}

void writeLog(const char* format, ...) {
    const bool toFile = !logFile.empty();
    // Messages to standard error leave firstWrite set, so a file chosen later still starts empty.
    if (firstWrite && toFile) {
        if (FILE* file = std::fopen(logFile.c_str(), "w"))
            std::fclose(file);
        firstWrite = false;
    }
    FILE* file = toFile ? std::fopen(logFile.c_str(), "a") : stderr;
    if (!file)
        return;
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // vsnprintf returns the length the uncut message needs, so the write is capped at the 719
    // characters the buffer really holds.
    if (length > 0)
        std::fwrite(buffer, 1, std::min<size_t>(length, sizeof buffer - 1), file);
    if (toFile)
        std::fclose(file);
}
