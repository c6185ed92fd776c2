/*
 * Decides where the game reads its data and where the player's settings, log and records go.
 * findGamePaths settles the data folder first, because the shipped config.ini is looked up inside
 * it. After that, either a data/config.ini in the working directory keeps everything in place, or
 * the XDG folders are created and checked. A failure does not end the search: it leaves a path
 * empty or picks a fallback, and the reason is queued in logLines, since the log's own place is
 * only known at the end.
 */
#include "app/GamePaths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char kConfigName[] = "config.ini";

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string withSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// A folder named data is common in a home folder; only one holding the menu
// script is taken for the game's.
bool holdsGameData(const fs::path& folder) {
    std::error_code error;
    // The error_code overload reports an unreadable or missing path as false instead of throwing.
    return fs::is_regular_file(folder / "menu.lub", error);
}

// The first folder holding the game's data wins, in the order working directory, beside the
// program, share folder, install prefix. The result ends with "/" and is never empty, so callers
// can append file names directly.
std::string findDataFolder(const PathEnvironment& environment, std::vector<std::string>& logLines) {
    if (holdsGameData("data"))
        return "data/";
    std::vector<fs::path> candidates;
    if (!environment.programFolder.empty()) {
        candidates.push_back(fs::path(environment.programFolder) / "data");
        // A program in /usr/bin leads to /usr/share/dezzaro.
        candidates.push_back(fs::path(environment.programFolder) / ".." / "share" / "dezzaro");
    }
    if (!environment.installedData.empty())
        candidates.push_back(environment.installedData);
    std::string looked = "data";
    for (const fs::path& candidate : candidates) {
        if (holdsGameData(candidate)) {
            std::error_code error;
            // Resolves ".." and symbolic links to the real folder; if that fails, the path is only
            // tidied as text.
            const fs::path real = fs::canonical(candidate, error);
            return withSlash((error ? candidate.lexically_normal() : real).string());
        }
        looked += ", " + candidate.lexically_normal().string();
    }
    logLines.push_back("No game data found (looked in " + looked + "): using data");
    return "data/";
}

// An XDG base folder: the variable when it names an absolute path, else the
// default under the home folder.
std::string baseFolder(const std::string& variableValue, const std::string& home,
                       const char* underHome) {
    if (!variableValue.empty() && variableValue[0] == '/')
        return variableValue;
    if (home.empty())
        return {};
    return home + "/" + underHome;
}

// Creates the missing folders of the path, private to the player as XDG
// asks, and checks that the last one can be written. Returns the reason
// when not.
std::string makeWritableFolder(const std::string& folder) {
    // baseFolder returns an empty string when it has neither an absolute variable nor a home
    // folder, and the callers pass that on as an empty folder.
    if (folder.empty())
        return "no home folder";
    std::string partial;
    size_t start = 0;
    // Each pass creates one more level: "/home/a/.config" gives "" (skipped), "/home", "/home/a"
    // and "/home/a/.config". A level that already exists is fine, and existing folders keep their
    // permissions.
    while (start < folder.size()) {
        size_t end = folder.find('/', start);
        if (end == std::string::npos)
            end = folder.size();
        partial = folder.substr(0, end);
        if (!partial.empty() && ::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return std::strerror(errno);
        start = end + 1;
    }
    // EEXIST above also covers an ordinary file of that name, so the type has to be checked
    // separately.
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0)
        return std::strerror(errno);
    if (!S_ISDIR(status.st_mode))
        return "not a folder";
    // Creating files in a folder takes both rights: writing to change its entries and searching to
    // reach them.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return std::strerror(errno);
    return {};
}

// Gives "Cannot use a log folder (no home folder)" without a path, and "Cannot use the log folder
// /x (not a folder)" with one.
std::string cannotUse(const char* what, const std::string& folder, const std::string& problem) {
    return std::string("Cannot use ") +
           (folder.empty() ? std::string("a ") + what : std::string("the ") + what + " " + folder) +
           " (" + problem + ")";
}

bool readable(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::access(path.c_str(), R_OK) == 0;
}

// The player's folder is ready: settings come from its config.ini, which a
// first start copies from the shipped one.
void settingsInPlayerFolder(GamePaths& paths, const std::string& shipped) {
    const std::string config = paths.playerFolder + kConfigName;
    // writeTo keeps naming the player's own file in every branch below; only readFrom changes.
    // playerFolder must already be set and end with "/".
    paths.settings.readFrom = paths.settings.writeTo = config;
    std::error_code error;
    // An existing file is never overwritten by the shipped one, even when it cannot be read.
    if (fs::exists(config, error)) {
        if (!readable(config)) {
            paths.logLines.push_back("Cannot read " + config +
                                     ": starting from the default settings");
            // An empty readFrom stands for the built-in defaults, the last resort when the shipped
            // file is unreadable too.
            paths.settings.readFrom = readable(shipped) ? shipped : "";
        }
        return;
    }
    if (!readable(shipped)) {
        paths.logLines.push_back("First start: no default settings at " + shipped +
                                 ", starting from the built-in ones");
        paths.settings.readFrom.clear();
    } else if (fs::copy_file(shipped, config, error)) {
        paths.logLines.push_back("First start: " + shipped + " copied to " + config);
    } else {
        paths.logLines.push_back("Cannot copy " + shipped + " to " + config + " (" +
                                 error.message() + "): starting from the default settings");
        paths.settings.readFrom = shipped;
    }
}

// Handles the settings folder and the log folder independently, so losing one still leaves the
// other in use.
void playerFilesInXdgFolders(const PathEnvironment& environment, GamePaths& paths) {
    const std::string shipped = paths.dataFolder + kConfigName;
    const std::string configBase = baseFolder(environment.configHome, environment.home, ".config");
    const std::string playerFolder = configBase.empty() ? "" : configBase + "/dezzaro";
    const std::string problem = makeWritableFolder(playerFolder);
    if (problem.empty()) {
        paths.playerFolder = playerFolder + "/";
        settingsInPlayerFolder(paths, shipped);
    } else {
        paths.logLines.push_back(cannotUse("settings folder", playerFolder, problem) +
                                 ": the settings will not be kept");
        paths.settings.readFrom = readable(shipped) ? shipped : "";
        // SettingsFiles starts out naming data/config.ini, so writeTo has to be cleared explicitly
        // for nothing to be written.
        paths.settings.writeTo.clear();
    }

    const std::string stateBase =
        baseFolder(environment.stateHome, environment.home, ".local/state");
    const std::string logFolder = stateBase.empty() ? "" : stateBase + "/dezzaro";
    const std::string logProblem = makeWritableFolder(logFolder);
    if (logProblem.empty()) {
        // On failure logFile and recordFolder stay empty, which means standard error for the log
        // and no game records.
        paths.logFile = logFolder + "/log.txt";
        paths.settings.recordFolder = logFolder + "/";
    } else
        paths.logLines.push_back(cannotUse("log folder", logFolder, logProblem) +
                                 ": the log goes to the standard error stream");
}

} // namespace

PathEnvironment processEnvironment() {
    PathEnvironment environment;
    environment.home = variable("HOME");
    // Without HOME, the home folder comes from the user's password entry; if that gives none
    // either, home stays empty.
    if (environment.home.empty())
        if (const passwd* entry = ::getpwuid(::getuid()))
            environment.home = entry->pw_dir ? entry->pw_dir : "";
    environment.configHome = variable("XDG_CONFIG_HOME");
    environment.stateHome = variable("XDG_STATE_HOME");
    std::error_code error;
    // If the link cannot be read, programFolder stays empty and findDataFolder skips the two
    // candidates built from it.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error)
        environment.programFolder = program.parent_path().string();
#ifdef DEZZARO_INSTALLED_DATA
    environment.installedData = DEZZARO_INSTALLED_DATA;
#endif
    return environment;
}

GamePaths findGamePaths(const PathEnvironment& environment) {
    GamePaths paths;
    paths.dataFolder = findDataFolder(environment, paths.logLines);
    std::error_code error;
    // This looks in the working directory itself, whichever data folder was found above.
    if (fs::is_regular_file(std::string("data/") + kConfigName, error)) {
        paths.playerFolder = "data/";
        paths.logFile = "log.txt";
        // The defaults of SettingsFiles already name data/config.ini for both reading and writing;
        // only the record folder has to be filled in.
        paths.settings = {};
        paths.settings.recordFolder = paths.playerFolder;
    } else {
        playerFilesInXdgFolders(environment, paths);
    }
    // Added last, so it shows the final choice after any problems already listed.
    paths.logLines.push_back(
        "Folders: data " + paths.dataFolder + ", settings " +
        (paths.playerFolder.empty() ? "none" : paths.playerFolder) + ", log " +
        (paths.logFile.empty() ? "standard error" : paths.logFile) + ", games " +
        (paths.settings.recordFolder.empty() ? "not kept" : paths.settings.recordFolder));
    return paths;
}
