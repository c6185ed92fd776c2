// The records on disk: written as played, cut by an undo, moved aside when
// the game ends, never through a link.
#include "game/GameRecordFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The newest record of the finished games, by name.
std::string latestFinished(const std::string& folder) {
    std::string latest;
    // Whole paths are compared as text, which finds the newest only while the file names sort by
    // age. An empty folder gives an empty string.
    for (const auto& entry : fs::directory_iterator(folder + "/finished"))
        latest = std::max(latest, entry.path().string());
    return latest;
}

std::string contents(const std::string& path) {
    std::string text;
    // A failed read marks the test as failed but lets it run on. The limit is 1 << 20 = 1048576
    // bytes.
    EXPECT_TRUE(readWholeFile(path, 1 << 20, text)) << path;
    return text;
}

class GameRecordFileTest : public ::testing::Test {
  protected:
    TempDir dir;
    std::vector<std::string> logged;
    // Declared last because its initializer uses dir and its callback fills logged.
    GameRecordFile file{dir.path(), [this](const std::string& line) { logged.push_back(line); }};
};

TEST_F(GameRecordFileTest, TheGameInPlayIsWrittenCutAndMovedAsideWhenItEnds) {
    EXPECT_EQ(file.unfinishedPath(), "");
    file.started("header\n");
    file.appended("read 1 2 3 4 5\n", false);
    file.appended("fill 0 3\n", true);
    ASSERT_EQ(file.unfinishedPath(), dir.path() + "/game.rec");
    EXPECT_EQ(contents(file.unfinishedPath()), "header\nread 1 2 3 4 5\nfill 0 3\n");
    file.cutTo(22);
    EXPECT_EQ(contents(file.unfinishedPath()), "header\nread 1 2 3 4 5\n");

    file.ended();
    EXPECT_EQ(file.unfinishedPath(), "");
    EXPECT_EQ(contents(latestFinished(dir.path())), "header\nread 1 2 3 4 5\n");
    EXPECT_TRUE(logged.empty());
}

TEST_F(GameRecordFileTest, OnlyTheLatestFinishedGamesAreKept) {
    // Plays three games too many, numbered from 0, so the last one is kFinishedKept + 2. The
    // finished names must stay distinct even though these games end in quick succession.
    for (int game = 0; game < GameRecordFile::kFinishedKept + 3; ++game) {
        file.started("game " + std::to_string(game) + "\n");
        file.ended();
    }
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(dir.path() + "/finished"))
        kept += entry.path().extension() == ".rec";
    EXPECT_EQ(kept, GameRecordFile::kFinishedKept);
    EXPECT_EQ(contents(latestFinished(dir.path())),
              "game " + std::to_string(GameRecordFile::kFinishedKept + 2) + "\n");
}

TEST_F(GameRecordFileTest, ALinkInPlaceOfTheRecordIsNeitherFollowedNorRead) {
    // Relative names and dir.path() must mean the same folder here, as the link below points to
    // this file by its full path.
    std::ofstream("mine.txt") << "the player's own file\n";
    fs::create_symlink(dir.path() + "/mine.txt", dir.path() + "/game.rec");
    EXPECT_EQ(file.unfinishedPath(), "") << "a link is no record";
    std::string text;
    EXPECT_FALSE(readWholeFile(dir.path() + "/game.rec", 1 << 20, text));

    // Starting a record has to put a regular file in place of the link; writing through it would
    // change mine.txt.
    file.started("header\n");
    file.appended("hint\n", true);
    EXPECT_EQ(contents("mine.txt"), "the player's own file\n");
    EXPECT_EQ(contents(file.unfinishedPath()), "header\nhint\n");
}

TEST_F(GameRecordFileTest, AFolderThatCannotBeWrittenIsLoggedOnceAndTheGamePlaysOn) {
    // A regular file given as the folder makes every write inside it fail, whatever the user's
    // permissions.
    std::ofstream("file") << "not a folder\n";
    GameRecordFile inFile(dir.path() + "/file",
                          [this](const std::string& line) { logged.push_back(line); });
    inFile.started("header\n");
    inFile.appended("fill 0 3\n", true);
    inFile.ended();
    EXPECT_EQ(logged.size(), 1u);
    EXPECT_EQ(inFile.unfinishedPath(), "");
}

TEST_F(GameRecordFileTest, AFileTooLongIsNotRead) {
    std::ofstream("long.rec") << std::string(100, 'x');
    std::string text;
    // The limit is inclusive: 100 bytes are refused at 99 and read at 100.
    EXPECT_FALSE(readWholeFile("long.rec", 99, text));
    EXPECT_TRUE(readWholeFile("long.rec", 100, text));
    EXPECT_EQ(text.size(), 100u);
}

} // namespace
