#include "app/Config.h"
#include "app/Exception.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

Settings parsed(const std::string& text) {
    Settings s;
    parseConfig(text, s);
    return s;
}

TEST(ConfigTest, SingleKeyKeepsEveryOtherDefault) {
    Settings s = parsed("*NBPLAYER 4");
    EXPECT_EQ(s.playerCount, 4);
    EXPECT_EQ(s.screenWidth, 800);
    EXPECT_EQ(s.columnCount, 2);
    EXPECT_EQ(s.control[0], 0);
    EXPECT_EQ(s.control[5], 1);
    EXPECT_EQ(s.fullScreen, 0) << "a file from before the display key plays in a window";
}

// A file written before the display keys existed reads the dice at once
// and plays the computer at normal speed.
TEST(ConfigTest, AnOlderFileKeepsTheDisplayDefaults) {
    Settings s = parsed("*SCREEN_X 1024 *SCREEN_Y 768 *NBPLAYER 3 *CTRL_6 0");
    EXPECT_EQ(s.readDiceOnClick, 0);
    EXPECT_EQ(s.computerSpeed, ComputerNormal);
    EXPECT_EQ(s.playerCount, 3);
}

TEST(ConfigTest, TokensAndValues) {
    // Non-keys are skipped unless they follow a key; the last repeat wins.
    Settings s = parsed("junk *MUSIC 0 *SOUND junk *NBCOLUMN 3 *NBCOLUMN 4\n*IDCOL2\t3");
    EXPECT_EQ(s.musicOn, 0);
    EXPECT_EQ(s.soundOn, 0);
    EXPECT_EQ(s.columnCount, 4);
    EXPECT_EQ(s.columnTypes[1], 3);
    // Keys compare exactly.
    EXPECT_EQ(parsed("*nbplayer 4").playerCount, 2);
    // A key at the very end without a value reads 0.
    EXPECT_EQ(parsed("*MUSIC").musicOn, 0);
    EXPECT_EQ(parsed("*NBPLAYER").playerCount, 1); // 0, clamped
}

TEST(ConfigTest, OutOfRangeValuesAreClamped) {
    Settings s = parsed("*NBPLAYER 9 *NBCOLUMN 0 *IDCOL1 7 *IDCOL2 -3 *MUSIC 5 *SOUND -1 "
                        "*COEFF 2 *CTRL_1 3 *CTRL_2 -8 *CTRL_3 2 *FULLSCREEN 4 "
                        "*READ_DICE_ON_CLICK 4 *COMPUTER_SPEED -2");
    EXPECT_EQ(s.playerCount, 6);
    EXPECT_EQ(s.columnCount, 1);
    EXPECT_EQ(s.columnTypes[0], 4);
    EXPECT_EQ(s.columnTypes[1], 0);
    EXPECT_EQ(s.musicOn, 1);
    EXPECT_EQ(s.soundOn, 0);
    EXPECT_EQ(s.useCoefficients, 1);
    EXPECT_EQ(s.fullScreen, 1);
    EXPECT_EQ(s.control[0], 2); // above the expert
    EXPECT_EQ(s.control[1], 0);
    EXPECT_EQ(s.control[2], 2);
    EXPECT_EQ(s.readDiceOnClick, 1);
    EXPECT_EQ(s.computerSpeed, ComputerSlow);
    EXPECT_EQ(parsed("*COMPUTER_SPEED 7").computerSpeed, ComputerFast);
    const int screens[][4] = {{1024, 768, 1024, 768},   {1000, 700, 1024, 768},
                              {1920, 1080, 1280, 1024}, {640, 480, 800, 600},
                              {1280, 600, 1024, 768},   {0, 0, 800, 600}};
    for (auto [w, h, expectedW, expectedH] : screens) {
        Settings screen =
            parsed("*SCREEN_X " + std::to_string(w) + " *SCREEN_Y " + std::to_string(h));
        EXPECT_EQ(screen.screenWidth, expectedW) << w << "x" << h;
        EXPECT_EQ(screen.screenHeight, expectedH) << w << "x" << h;
    }
}

TEST(ConfigTest, LongTokensAreCut) {
    std::string longKey = "*NBPLAYER" + std::string(100, 'X');
    EXPECT_EQ(parsed(longKey + " 4").playerCount, 2);
    // The value of a key is cut too, and reads as the number it starts with.
    EXPECT_EQ(parsed("*NBPLAYER 3" + std::string(100, '0')).playerCount, 6);
    EXPECT_EQ(parsed("*NBPLAYER " + std::string(39, ' ') + "5").playerCount, 5);
    // A token keeps its first 39 characters: 38 zeros and a 5 read as 5, 39
    // zeros and a 5 as 0, which the clamp turns into 1 player.
    EXPECT_EQ(parsed("*NBPLAYER " + std::string(38, '0') + "5").playerCount, 5);
    EXPECT_EQ(parsed("*NBPLAYER " + std::string(39, '0') + "5").playerCount, 1);
    // The rest of a cut token is not read as a token of its own.
    EXPECT_EQ(parsed("*NBPLAYER " + std::string(39, '0') + "*NBCOLUMN 4").columnCount, 2);
}

TEST(ConfigTest, RoundTrip) {
    TempDir dir;
    Settings written;
    written.screenWidth = 1280, written.screenHeight = 1024;
    written.musicOn = 0, written.playerCount = 5, written.useCoefficients = 1;
    written.columnCount = 5;
    for (int c = 0; c < 5; ++c)
        written.columnTypes[c] = 4 - c;
    written.control[0] = 1, written.control[2] = 2, written.control[3] = 0;
    written.fullScreen = 1;
    written.readDiceOnClick = 1, written.computerSpeed = ComputerFast;
    writeConfig("config.ini", written);
    Settings read;
    readConfig("config.ini", read);
    EXPECT_EQ(std::memcmp(&read, &written, sizeof read), 0);

    std::ifstream file("config.ini");
    std::string first, last, line;
    std::getline(file, first);
    int lines = 1;
    while (std::getline(file, line))
        last = line, ++lines;
    EXPECT_EQ(first, "*SCREEN_X 1280");
    EXPECT_EQ(last, "*COMPUTER_SPEED 2");
    EXPECT_EQ(lines, 21);
}

TEST(ConfigTest, MissingFileThrows) {
    TempDir dir;
    Settings s;
    try {
        readConfig("data/config.ini", s);
        FAIL() << "no exception";
    } catch (const FileException& e) {
        EXPECT_STREQ(e.message(), "Exception: config.ini->cannot be open");
    }
}

std::vector<std::string> directoryListing(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
        names.push_back(entry.path().lexically_relative(path).string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ConfigTest, WriteFailureLeavesNoTemporaryAndOldFileWhole) {
    TempDir dir;
    {
        // The temporary is written, and the rename fails: a directory that
        // is not empty stands where the file goes.
        std::filesystem::create_directories("place/config.ini/old");
        EXPECT_THROW(writeConfig("place/config.ini", Settings{}), FileException);
        EXPECT_EQ(directoryListing("place"),
                  (std::vector<std::string>{"config.ini", "config.ini/old"}));
    }
    // The temporary cannot be created: a directory stands in its place.
    Settings original;
    original.playerCount = 4;
    writeConfig("config.ini", original);
    // A directory standing where the temporary file goes makes the write fail
    // for every user, root included.
    std::filesystem::create_directory("config.ini.tmp");
    EXPECT_THROW(writeConfig("config.ini", Settings{}), FileException);
    Settings read;
    readConfig("config.ini", read);
    EXPECT_EQ(read.playerCount, 4);
}

} // namespace
