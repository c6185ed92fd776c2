/*
 * Opens and closes the file for each message, so no line waits in a buffer.
 */
#include "engine/EngineLog.h"

#include <cstdio>

namespace {
#ifdef DEZZARO_ENGINE_LOG_ON
bool enabled = true;
#else
bool enabled = false;
#endif
bool written = false;
} // namespace

void setEngineLogEnabled(bool on) {
    enabled = on;
}

bool engineLogEnabled() {
    return enabled;
}

void restartEngineLog() {
    written = false;
}

void engineLog(const char* message) {
    if (!enabled || !message)
        return;
    std::FILE* file = std::fopen("lib3d_log.txt", written ? "a" : "w");
    if (!file)
        return;
    // Set only after a successful open, so a failed first attempt still truncates later.
    written = true;
    std::fprintf(file, "%s\n", message);
    std::fclose(file);
}
