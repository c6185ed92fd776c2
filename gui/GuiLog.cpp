/*
 * Formats a message into a fixed buffer, then writes it to stderr and to the current sink, which
 * starts out as the log file.
 */
#include "gui/GuiLog.h"

#include <cstdarg>
#include <cstdio>

namespace {

void appendToLogFile(const char* message) {
    // When the file cannot be opened the message is dropped here without a report.
    if (FILE* file = std::fopen("log.txt", "a")) {
        std::fputs(message, file);
        std::fclose(file);
    }
}

GuiLogSink sink = appendToLogFile;

} // namespace

void setGuiLogSink(GuiLogSink newSink) {
    sink = newSink ? newSink : appendToLogFile;
}

void guiLog(const char* format, ...) {
    char message[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    std::fputs(message, stderr);
    sink(message);
}
