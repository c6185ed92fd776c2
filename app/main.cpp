#include "app/Application.h"
#include "app/Exception.h"
#include "app/GamePaths.h"
#include "app/Log.h"
#include "engine/DataPath.h"

#include <SDL/SDL.h>
#include <cstdio>
#include <cstring>

namespace {

const char kUsage[] =
    "usage: dezzaro [--stats] [--help]\n"
    "  --stats  print at exit the frame times, the game's own CPU time per frame\n"
    "           (the graphics driver's calls left out) and the driver's CPU time\n"
    "           per frame on the game's thread\n";

// The log, the data and the settings go where the folders search found;
// the log's first lines say which.
SettingsFiles useGamePaths() {
    const GamePaths paths = findGamePaths(processEnvironment());
    setLogFile(paths.logFile);
    setDataFolder(paths.dataFolder);
    for (const std::string& line : paths.logLines)
        writeLog("%s\n", line.c_str());
    return paths.settings;
}

} // namespace

int main(int argc, char** argv) {
    bool stats = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--stats") != 0) {
            std::fprintf(stderr, "dezzaro: unknown option %s\n%s", argv[i], kUsage);
            return 2;
        }
        stats = true;
    }
    FrameStats::sinceProcessStart(); // the fallback clock starts here
    try {
        Application application(useGamePaths());
        if (stats)
            application.meterDriverTime();
        application.run();
        if (stats)
            std::printf("%s\n", application.stats.summary().c_str());
    } catch (const Exception& e) {
        // Without its settings the game cannot start; say why where the
        // player looks first.
        writeLog("%s\n", e.message());
        std::fprintf(stderr, "Dezzaro cannot start: %s\n", e.message());
        return 1;
    }
    return 0;
}
