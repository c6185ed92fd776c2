#include "app/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {
bool firstWrite = true;
char buffer[720];
} // namespace

void restartLog() {
    firstWrite = true;
}

void writeLog(const char* format, ...) {
    if (firstWrite) {
        if (FILE* file = std::fopen("log.txt", "w"))
            std::fclose(file);
        firstWrite = false;
    }
    FILE* file = std::fopen("log.txt", "a");
    if (!file)
        return;
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length > 0)
        std::fwrite(buffer, 1, std::min<size_t>(length, sizeof buffer - 1), file);
    std::fclose(file);
}
