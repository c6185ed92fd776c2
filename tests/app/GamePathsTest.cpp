/*
 * Checks how findGamePaths turns a PathEnvironment into the folders and files the game uses. The
 * search picks the data folder, then decides whether settings, records and log stay in the working
 * directory or go to the player's own folders, copying the shipped settings there on a first
 * start. What it cannot find or create becomes an empty path and a line in logLines, not an
 * exception. The environment is passed in, so the fixture can point it at a scratch tree; the last
 * test alone goes through the real process variables.
 */
#include "app/GamePaths.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// A missing file reads as an empty string, so a comparison with expected text fails plainly.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Creates the folders on the way. A bare name such as "blocked" has no parent, and
// create_directories is not to be called with an empty path.
void writeFile(const std::string& path, const std::string& text) {
    if (fs::path(path).has_parent_path())
        fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << text;
}

// A data folder the search takes for the game's: it holds the menu script
// and the shipped settings.
void makeGameData(const std::string& folder, const std::string& config = "*NBPLAYER 4\n") {
    writeFile(folder + "/menu.lub", "-- menus\n");
    writeFile(folder + "/config.ini", config);
}

// The messages come back with the paths, as the place of the log file is itself part of the
// result. Matching a few words leaves the rest of a line free to change.
bool logSays(const GamePaths& paths, const std::string& words) {
    for (const std::string& line : paths.logLines)
        if (line.find(words) != std::string::npos)
            return true;
    return false;
}

// The working directory is a scratch folder; the home, the XDG folders, the
// program's folder and the install prefix are folders inside it.
class GamePathsTest : public ::testing::Test {
  protected:
    GamePathsTest() {
        environment.home = dir.path() + "/home";
        environment.configHome = dir.path() + "/config";
        environment.stateHome = dir.path() + "/state";
        environment.programFolder = dir.path() + "/prefix/bin";
        environment.installedData = dir.path() + "/usr/share/dezzaro";
        // Only these two folders are made. The config and state folders stay absent, so a test can
        // tell whether the search created them.
        fs::create_directories(environment.home);
        fs::create_directories(environment.programFolder);
    }
    TempDir dir;
    PathEnvironment environment;
};

TEST_F(GamePathsTest, DataComesFromTheFirstFolderHoldingTheGamesData) {
    struct Case {
        const char* name;
        std::vector<std::string> dataFolders; // relative to the scratch folder
        std::string expected;                 // relative; "data/" as it is
    };
    // Each row but the last offers the expected folder, and the first three add at least one that
    // ranks below it, so together they fix the order of the search. With no data anywhere the
    // answer is still "data/".
    const Case cases[] = {
        {"working directory first", {"data", "prefix/bin/data", "prefix/share/dezzaro"}, "data/"},
        {"beside the binary", {"prefix/bin/data", "prefix/share/dezzaro"}, "prefix/bin/data/"},
        {"under the program's prefix",
         {"prefix/share/dezzaro", "usr/share/dezzaro"},
         "prefix/share/dezzaro/"},
        {"under the configured prefix", {"usr/share/dezzaro"}, "usr/share/dezzaro/"},
        {"nowhere", {}, "data/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the row before left behind. Of prefix/bin only the data folder goes, as
        // prefix/bin itself is the program's folder.
        for (const char* folder : {"data", "prefix/bin/data", "prefix/share", "usr"})
            fs::remove_all(folder);
        // A stray data folder without the menu script is not the game's.
        fs::create_directories("data/photos");
        for (const std::string& folder : c.dataFolders)
            makeGameData(folder);
        const GamePaths paths = findGamePaths(environment);
        // A folder outside the working directory is reported as an absolute path without links or
        // "..", closed by a slash; "data/" stays relative.
        const std::string expected =
            c.expected == "data/" ? c.expected : fs::canonical(c.expected).string() + "/";
        EXPECT_EQ(paths.dataFolder, expected);
        EXPECT_EQ(paths.dataFolder.find(".."), std::string::npos);
        EXPECT_EQ(logSays(paths, "No game data found"), c.dataFolders.empty());
    }
}

TEST_F(GamePathsTest, AWorkingDirectoryWithItsOwnConfigKeepsEverythingThere) {
    makeGameData("data");
    const GamePaths paths = findGamePaths(environment);
    EXPECT_EQ(paths.settings.readFrom, "data/config.ini");
    EXPECT_EQ(paths.settings.writeTo, "data/config.ini");
    EXPECT_EQ(paths.playerFolder, "data/");
    EXPECT_EQ(paths.logFile, "log.txt");
    EXPECT_EQ(paths.settings.recordFolder, "data/");
    // The player's folders must not even be created when the working directory keeps its own
    // settings.
    EXPECT_FALSE(fs::exists(environment.configHome));
    EXPECT_FALSE(fs::exists(environment.stateHome));
    EXPECT_EQ(readFile("data/config.ini"), "*NBPLAYER 4\n");
}

TEST_F(GamePathsTest, FirstStartCopiesTheShippedSettingsIntoPrivateXdgFolders) {
    makeGameData("prefix/share/dezzaro", "*NBPLAYER 5\n");
    // The search must look for config.ini itself: a bare data folder in the working directory does
    // not keep the settings there.
    fs::create_directories("data"); // a data folder with no settings of its own
    const GamePaths paths = findGamePaths(environment);
    const std::string config = environment.configHome + "/dezzaro/config.ini";
    EXPECT_EQ(paths.playerFolder, environment.configHome + "/dezzaro/");
    EXPECT_EQ(paths.settings.readFrom, config);
    EXPECT_EQ(paths.settings.writeTo, config);
    EXPECT_EQ(readFile(config), "*NBPLAYER 5\n");
    EXPECT_EQ(paths.logFile, environment.stateHome + "/dezzaro/log.txt");
    EXPECT_EQ(paths.settings.recordFolder, environment.stateHome + "/dezzaro/");
    for (const std::string& folder :
         {environment.configHome + "/dezzaro", environment.stateHome + "/dezzaro"}) {
        struct stat status {};
        ASSERT_EQ(stat(folder.c_str(), &status), 0) << folder;
        // The mask drops the file type bits and leaves the permissions; 0700 gives access to the
        // owner alone.
        EXPECT_EQ(status.st_mode & 0777, 0700u) << folder;
    }
    EXPECT_TRUE(logSays(paths, "First start"));
    EXPECT_TRUE(logSays(paths, "Folders: data " + paths.dataFolder + ", settings " +
                                   paths.playerFolder + ", log " + paths.logFile));

    // The next start finds the player's own settings and leaves them alone.
    writeFile(config, "*NBPLAYER 3\n");
    const GamePaths again = findGamePaths(environment);
    EXPECT_EQ(again.settings.readFrom, config);
    // The shipped file says 5, so a 3 here shows that the second start did not copy it again.
    EXPECT_EQ(readFile(config), "*NBPLAYER 3\n");
    EXPECT_FALSE(logSays(again, "First start"));
}

TEST_F(GamePathsTest, UnsetOrRelativeXdgVariablesMeanTheFoldersUnderHome) {
    makeGameData("prefix/share/dezzaro");
    // The empty string stands for an unset variable. The second round finds the settings that the
    // first one made under home, and the paths must come out the same.
    for (const char* value : {"", "relative/config"}) {
        SCOPED_TRACE(value);
        environment.configHome = value;
        environment.stateHome = value;
        const GamePaths paths = findGamePaths(environment);
        EXPECT_EQ(paths.settings.writeTo, environment.home + "/.config/dezzaro/config.ini");
        EXPECT_EQ(paths.logFile, environment.home + "/.local/state/dezzaro/log.txt");
        EXPECT_FALSE(fs::exists("relative"));
    }
}

TEST_F(GamePathsTest, NoShippedSettingsStartFromTheBuiltInOnes) {
    writeFile("prefix/share/dezzaro/menu.lub", "-- menus\n");
    const GamePaths paths = findGamePaths(environment);
    // An empty readFrom makes the application use its defaults, while writeTo is still set, so the
    // settings can be kept at exit.
    EXPECT_EQ(paths.settings.readFrom, "");
    EXPECT_EQ(paths.settings.writeTo, environment.configHome + "/dezzaro/config.ini");
    EXPECT_TRUE(logSays(paths, "starting from the built-in ones"));
}

TEST_F(GamePathsTest, FoldersThatCannotBeWrittenAreLoggedAndLeftOut) {
    makeGameData("prefix/share/dezzaro", "*NBPLAYER 5\n");
    // Taken in canonical form because the search reports the data folder that way.
    const std::string shipped = fs::canonical("prefix/share/dezzaro").string() + "/config.ini";
    // A file where a folder should be defeats even a root user.
    writeFile("blocked", "");
    struct Case {
        const char* name;
        std::string configHome, stateHome, home;
        bool settingsKept, logToFile;
    };
    // The columns are name, configHome, stateHome, home, settingsKept and logToFile. home is empty
    // in every row, so nothing can fall back to a folder under it, and the first two rows show
    // that settings and log fail independently.
    const Case cases[] = {
        {"settings folder", dir.path() + "/blocked/config", dir.path() + "/state", "", false, true},
        {"log folder", dir.path() + "/config", dir.path() + "/blocked/state", "", true, false},
        {"no home at all", "", "", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        environment.configHome = c.configHome;
        environment.stateHome = c.stateHome;
        environment.home = c.home;
        const GamePaths paths = findGamePaths(environment);
        // When the player's folder works, the settings are read from the copy made there.
        // Otherwise they come straight from the shipped file, and writeTo is empty so that nothing
        // is written back to it.
        EXPECT_EQ(paths.settings.readFrom, c.settingsKept ? paths.settings.writeTo : shipped);
        EXPECT_EQ(paths.settings.writeTo.empty(), !c.settingsKept);
        EXPECT_EQ(paths.playerFolder.empty(), !c.settingsKept);
        EXPECT_EQ(logSays(paths, "the settings will not be kept"), !c.settingsKept);
        EXPECT_EQ(paths.logFile.empty(), !c.logToFile);
        EXPECT_EQ(logSays(paths, "the log goes to the standard error stream"), !c.logToFile);
    }
}

TEST_F(GamePathsTest, UnreadableSettingsStartFromTheShippedOnes) {
    makeGameData("prefix/share/dezzaro");
    // A directory named config.ini exists but cannot be read as a file, whichever user runs the
    // test.
    fs::create_directories(environment.configHome + "/dezzaro/config.ini");
    const GamePaths paths = findGamePaths(environment);
    EXPECT_EQ(paths.settings.readFrom,
              fs::canonical("prefix/share/dezzaro").string() + "/config.ini");
    EXPECT_TRUE(logSays(paths, "Cannot read"));
}

TEST(ProcessEnvironmentTest, ReadsTheVariablesAndTheProgramsFolder) {
    // The last argument replaces a value that is already set. These changes last for the rest of
    // the process; the fixture's tests do not depend on them, as they fill in their own
    // environment.
    setenv("HOME", "/scratch/home", 1);
    setenv("XDG_CONFIG_HOME", "/scratch/config", 1);
    // An unset variable must come back as an empty string, the form findGamePaths takes to mean
    // the folder under home.
    unsetenv("XDG_STATE_HOME");
    const PathEnvironment environment = processEnvironment();
    EXPECT_EQ(environment.home, "/scratch/home");
    EXPECT_EQ(environment.configHome, "/scratch/config");
    EXPECT_EQ(environment.stateHome, "");
    // On Linux this link names the running binary, so the expected folder is the test program's
    // own, wherever it was built.
    EXPECT_EQ(environment.programFolder, fs::read_symlink("/proc/self/exe").parent_path());
    EXPECT_NE(environment.installedData.find("/share/dezzaro"), std::string::npos);
}

} // namespace
