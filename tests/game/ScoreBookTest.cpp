/*
 * Checks the book of finished games: its text form, the rankings and statistics drawn from it, its
 * file on disk and the keeper that adds games as they end. The first tests work on books in
 * memory, built with result(); the file tests save and load through a temporary directory and
 * compare books field by field. Reading is all or nothing: one bad line refuses the whole text,
 * and loading then sets the file aside and starts with an empty book.
 */
#include "game/ScoreBookFile.h"
#include "game/ScoreKeeper.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Takes the name and total first, as most tests vary only these; the order differs from that of
// GameResult's own fields.
GameResult result(const char* name, int total, const char* configuration = "p2c04k1",
                  const char* date = "2026-12-01", int yams = 0, bool assisted = false) {
    return {date, configuration, name, total, yams, assisted};
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream is closed at the end of the statement, so the file is complete when this
// returns.
void writeAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Order counts: the same results in another order make a different book.
bool sameResults(const ScoreBook& a, const ScoreBook& b) {
    if (a.results.size() != b.results.size())
        return false;
    for (size_t i = 0; i < a.results.size(); ++i) {
        const GameResult &x = a.results[i], &y = b.results[i];
        if (x.date != y.date || x.configuration != y.configuration || x.name != y.name ||
            x.total != y.total || x.yams != y.yams || x.assisted != y.assisted)
            return false;
    }
    return true;
}

TEST(ScoreBook, TextRoundTrip) {
    ScoreBook book;
    // The values sit at the edges of what is accepted: totals 0 and 100000, five yams, six players
    // and five columns. The names hold spaces and characters outside ASCII, which must come back
    // unchanged.
    book.results = {result("Ann", 512, "p1c0k0", "2026-01-31", 2, true),
                    result("Zoé Ñ 名前", 0, "p6c01234k1", "1999-12-31", 5),
                    result("a name with spaces", 100000)};
    ScoreBook read;
    std::string error;
    ASSERT_TRUE(parseScoreBook(formatScoreBook(book), read, error)) << error;
    EXPECT_TRUE(sameResults(book, read));
    // Reuses the book that still holds three results: parsing must replace them, not add to them.
    ASSERT_TRUE(parseScoreBook(formatScoreBook(ScoreBook{}), read, error)) << error;
    EXPECT_TRUE(read.results.empty());
}

TEST(ScoreBook, RefusesAnyMalformedLine) {
    const std::string header = "dezzaro-scores 1\n";
    // Tabs part the fields: date, configuration, total, yams, a mark for assisted games and the
    // name. A dash in the mark's place means unassisted.
    const std::string good = "2026-12-01\tp2c04k1\t250\t1\t-\tAnn\n";
    const char* bad[] = {
        "",                                      // empty file
        "dezzaro-scores 2\n",                    // unknown version
        "2026-12-01\tp2c04k1\t250\t1\t-\tAnn\n", // no header
    };
    for (const char* text : bad) {
        ScoreBook book;
        std::string error;
        EXPECT_FALSE(parseScoreBook(text, book, error)) << text;
        EXPECT_FALSE(error.empty());
    }
    // Each line breaks one rule: an unpadded day; seven players, a column type 5, six columns,
    // none, or a coefficient digit of 2; a total that is negative, above 100000 or too large for
    // an int; six yams; an unknown mark; a name that is empty, absent or holds a carriage return;
    // and an empty line.
    const char* badLines[] = {
        "2026-12-1\tp2c04k1\t250\t1\t-\tAnn",
        "2026-12-01\tp7c04k1\t250\t1\t-\tAnn",
        "2026-12-01\tp2c05k1\t250\t1\t-\tAnn",
        "2026-12-01\tp2c012340k1\t250\t1\t-\tAnn",
        "2026-12-01\tp2ck1\t250\t1\t-\tAnn",
        "2026-12-01\tp2c04k2\t250\t1\t-\tAnn",
        "2026-12-01\tp2c04k1\t-5\t1\t-\tAnn",
        "2026-12-01\tp2c04k1\t100001\t1\t-\tAnn",
        "2026-12-01\tp2c04k1\t99999999999\t1\t-\tAnn",
        "2026-12-01\tp2c04k1\t250\t6\t-\tAnn",
        "2026-12-01\tp2c04k1\t250\t1\tyes\tAnn",
        "2026-12-01\tp2c04k1\t250\t1\t-\t",
        "2026-12-01\tp2c04k1\t250\t1\t-",
        "2026-12-01\tp2c04k1\t250\t1\t-\tA\rnn",
        "",
    };
    for (const char* line : badLines) {
        ScoreBook book;
        std::string error;
        EXPECT_FALSE(parseScoreBook(header + good + line + "\n" + good, book, error)) << line;
        EXPECT_EQ(error, "line 3 is not a result") << line;
        EXPECT_TRUE(book.results.empty());
    }
}

TEST(ScoreBook, BestGamesLeaveOutAssistedGamesAndOtherConfigurations) {
    ScoreBook book;
    for (int n = 0; n < 12; ++n)
        book.results.push_back(result("Ann", 100 + n));
    book.results.push_back(result("Bob", 400, "p2c04k1", "2026-12-02", 0, true));
    book.results.push_back(result("Bob", 500, "p1c0k0"));
    book.results.push_back(result("Cid", 111, "p2c04k1", "2026-12-03"));
    // Thirteen games qualify, Ann's twelve and Cid's one. The two totals of 111 lead, then 110
    // downwards, so the tenth is 103 and the games of 100 to 102 drop out.
    std::vector<GameResult> best = book.bestGames("p2c04k1");
    ASSERT_EQ(best.size(), 10u);
    EXPECT_EQ(best[0].total, 111);
    EXPECT_EQ(best[0].name, "Ann") << "the earlier of equal totals first";
    EXPECT_EQ(best[1].name, "Cid");
    EXPECT_EQ(best[9].total, 103);
    EXPECT_TRUE(book.bestGames("p3c0k0").empty());
}

TEST(ScoreBook, PlayerStatistics) {
    ScoreBook book;
    book.results = {result("Ann", 200, "p2c04k1", "2026-12-01", 1),
                    result("Ann", 300, "p2c04k1", "2026-12-05", 2, true),
                    result("Ann", 250, "p1c0k0", "2026-12-03"),
                    result("Ann", 220, "p2c04k1", "2026-12-04"),
                    result("Ann", 210, "p2c04k1"),
                    result("Bob", 900)};
    PlayerStatistics ann = book.statisticsOf("Ann");
    EXPECT_EQ(ann.games, 5);
    EXPECT_EQ(ann.assistedGames, 1);
    // The assisted game counts here: (200 + 300 + 250 + 220 + 210) / 5 = 236. Its two yams count
    // as well, 1 + 2 = 3; only the records leave it out.
    EXPECT_DOUBLE_EQ(ann.mean, 236);
    EXPECT_EQ(ann.best, 250) << "the assisted 300 sets no record";
    EXPECT_EQ(ann.yams, 3);
    // One record for each configuration: 220 is the best unassisted total in p2c04k1, though the
    // overall best, 250, came in p1c0k0.
    ASSERT_EQ(ann.bests.size(), 2u);
    EXPECT_EQ(ann.bests[0].configuration, "p2c04k1");
    EXPECT_EQ(ann.bests[0].total, 220);
    EXPECT_EQ(ann.bests[0].date, "2026-12-04");
    EXPECT_EQ(ann.bests[1].total, 250);
    EXPECT_EQ(book.statisticsOf("Nobody").games, 0);
}

TEST(ScoreBook, AFinishedGameAddsEverySeat) {
    GameState game;
    game.settings.playerCount = 2;
    game.settings.columnCount = 2;
    game.settings.columnTypes[0] = Dry;
    game.settings.columnTypes[1] = Free;
    game.settings.useCoefficients = 1;
    // Hard names for a text file: a tab, which would split the name field and is turned into a
    // space, and a surrogate pair followed by a lone surrogate. The pair becomes one four-byte
    // UTF-8 character, the lone half the replacement character U+FFFD.
    std::u16string names[] = {u"Ann\tTab", std::u16string(u"\xd83d\xde00 \xd800x")};
    for (int n = 0; n < 2; ++n) {
        // Puts -1 in each cell, columns out of play included, so that only the yam cells set below
        // can affect the count.
        for (int c = 0; c < kMaxColumns; ++c)
            for (int k = 0; k < kCellCount; ++k)
                game.players[n].sheet.cells[c][k] = -1;
        std::copy(names[n].begin(), names[n].end(), game.players[n].name);
    }
    game.players[0].grandTotal = 321;
    // Only this cell counts: the next holds 0, so no yam was scored there, and the third lies
    // beyond the two columns in play. That gives the one yam expected below.
    game.players[0].sheet.cells[0][CellYam] = 50;
    game.players[0].sheet.cells[1][CellYam] = 0;
    game.players[0].sheet.cells[2][CellYam] = 50; // a column out of play
    game.players[1].grandTotal = 123;
    ScoreBook book;
    addFinishedGame(book, game, "2026-12-15", true);
    ASSERT_EQ(book.results.size(), 2u);
    EXPECT_EQ(book.results[0].configuration, "p2c04k1");
    EXPECT_EQ(book.results[0].name, "Ann Tab");
    EXPECT_EQ(book.results[0].total, 321);
    EXPECT_EQ(book.results[0].yams, 1);
    EXPECT_TRUE(book.results[0].assisted);
    EXPECT_EQ(book.results[1].name, "\xf0\x9f\x98\x80 \xef\xbf\xbdx");
    // The cleaned names must also survive the file format, whose parser refuses a line with a
    // stray control character.
    ScoreBook read;
    std::string error;
    EXPECT_TRUE(parseScoreBook(formatScoreBook(book), read, error)) << error;
}

class ScoreBookFileTest : public ::testing::Test {
  protected:
    // Must stay above path, whose initialiser calls it.
    TempDir dir;
    const std::string path = dir.path() + "/scores.txt";
    std::string log;
};

TEST_F(ScoreBookFileTest, SavedBookLoadsBackAndAMissingFileIsEmpty) {
    ScoreBook book;
    // A missing file is the normal first start: loading succeeds and logs nothing.
    EXPECT_TRUE(loadScoreBook(path, book, log));
    EXPECT_TRUE(book.results.empty());
    EXPECT_EQ(log, "");
    book.results = {result("Ann", 200), result("Bob", 300)};
    ASSERT_TRUE(saveScoreBook(path, book, log)) << log;
    ScoreBook read;
    EXPECT_TRUE(loadScoreBook(path, read, log));
    EXPECT_TRUE(sameResults(book, read));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(ScoreBookFileTest, AFailedWriteLeavesThePreviousFileWhole) {
    ScoreBook book;
    book.results = {result("Ann", 200)};
    ASSERT_TRUE(saveScoreBook(path, book, log));
    const std::string before = readAll(path);
    // The temporary file cannot be made: nothing is replaced.
    std::filesystem::create_directory(path + ".tmp");
    // With an entry inside, the directory cannot be cleared away by a plain remove, so it keeps
    // blocking the temporary file's name.
    std::filesystem::create_directory(path + ".tmp/x");
    book.results.push_back(result("Bob", 300));
    EXPECT_FALSE(saveScoreBook(path, book, log));
    EXPECT_NE(log.find("cannot write"), std::string::npos) << log;
    EXPECT_EQ(readAll(path), before);
    std::filesystem::remove_all(path + ".tmp");
    // A save replaces the file whole, however long it was before.
    ScoreBook longer;
    for (int n = 0; n < 50; ++n)
        longer.results.push_back(result("Someone", n));
    // Fifty results, then a book of two: a tail of the longer file left behind would break the
    // comparison.
    ASSERT_TRUE(saveScoreBook(path, longer, log));
    ASSERT_TRUE(saveScoreBook(path, book, log));
    EXPECT_EQ(readAll(path), formatScoreBook(book));
}

TEST_F(ScoreBookFileTest, ACorruptFileIsSetAsideNotEmptied) {
    const std::string corrupt = "dezzaro-scores 1\nnot a result\n";
    // The second pass finds the name ending in -1 taken and must use -2, leaving the first copy as
    // it was. Loading still succeeds, with an empty book, since the bad file has been moved out of
    // the way.
    for (int n = 1; n <= 2; ++n) {
        writeAll(path, corrupt);
        ScoreBook book;
        EXPECT_TRUE(loadScoreBook(path, book, log));
        EXPECT_TRUE(book.results.empty());
        const std::string aside = path + ".corrupt-" + std::to_string(n);
        EXPECT_EQ(readAll(aside), corrupt) << "an earlier one is kept too";
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_NE(log.find("line 2 is not a result"), std::string::npos) << log;
        EXPECT_NE(log.find(aside), std::string::npos) << log;
    }
}

TEST_F(ScoreBookFileTest, KeeperAddsEachFinishedGameMarkedWhenUndone) {
    std::vector<std::string> lines;
    ScoreBook earlier;
    earlier.results = {result("Old", 10)};
    ASSERT_TRUE(saveScoreBook(path, earlier, log));
    // The keeper loads the existing book when it is built. The date comes from a function, so the
    // test can fix the day, and the captured lines are declared earlier because they must outlive
    // the keeper.
    ScoreKeeper keeper(
        path, [&lines](const std::string& line) { lines.push_back(line); },
        [] { return std::string("2026-12-15"); });
    ASSERT_EQ(keeper.book().results.size(), 1u);
    GameState game;
    game.settings.playerCount = 1;
    game.players[0].grandTotal = 42;
    std::copy_n(u"Ann", 3, game.players[0].name);
    keeper.gameStarted(game);
    keeper.gameEnded(game);
    keeper.gameStarted(game);
    // Restoring a state between start and end is what marks this second game as assisted.
    keeper.stateRestored(game);
    keeper.gameEnded(game);
    keeper.gameStarted(game);
    // Set after the start, so the keeper must look at the hints when the game ends. This game
    // comes last because the count stays in the state and would mark later ones too.
    game.players[0].hintsUsed = 1;
    keeper.gameEnded(game);
    ScoreBook read;
    // Read while the keeper still exists, so the results must be on disk by the end of a game and
    // not wait for its destruction. One earlier result and three games make four.
    ASSERT_TRUE(loadScoreBook(path, read, log));
    ASSERT_EQ(read.results.size(), 4u);
    EXPECT_EQ(read.results[1].date, "2026-12-15");
    EXPECT_FALSE(read.results[1].assisted);
    EXPECT_TRUE(read.results[2].assisted) << "an undo marks the game";
    EXPECT_TRUE(read.results[3].assisted) << "a hint marks the game";
    EXPECT_TRUE(sameResults(keeper.book(), read));
    EXPECT_TRUE(lines.empty());
}

} // namespace
