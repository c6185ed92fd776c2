/*
 * Checks that opening the scores page fills its rows from a book of results, and that escape
 * closes the page. The fixture adds the page's elements to the menu and gives the flow a pointer
 * to its own book; a test opens the page through the button's message and reads the row texts
 * back. Rows are filled on opening, so a test that changes the book or a seat's name opens the
 * page again before it looks.
 */
#include "FlowFixture.h"
#include "game/ElementNames.h"
#include "game/MenuFlow.h"
#include "game/ScoreBook.h"

#include <string>

namespace {

// Answers with fixed values and ignores each request, so that a test sees only what the flow does
// to the menu elements.
struct QuietHost : MenuHost {
    void showRules() override {}
    void enterGame() override {}
    void resumeGame() override {}
    void enterMenus() override {}
    void quitGame() override {}
    void musicSwitched(bool) override {}
    int displayWidth() const override { return 1024; }
    int displayHeight() const override { return 768; }
    bool displayFullScreen() const override { return false; }
    void resetVideo() override {}
    bool gameToContinue() const override { return false; }
    bool continueGame() override { return false; }
    bool watchAgain() override { return false; }
    std::string keptGameProblem() const override { return {}; }
};

using namespace element_names;

// The scores page's rows beside the flow fixture's seats, and a book of
// results: two configurations, an assisted game, more games than rows.
class MenuScoresTest : public FlowFixture {
  protected:
    MenuScoresTest() {
        add<GuiNull>(kMainMenu);
        add<GuiNull>(kScoresMenu);
        for (const char* column : {kBestName, kBestTotal, kBestDate})
            for (int row = 1; row <= kBestGameRows; ++row)
                add<GuiText>(numberedName(column, row));
        for (const char* column :
             {kStatName, kStatGames, kStatAssisted, kStatMean, kStatBest, kStatYams, kStatBestHere})
            for (int n = 1; n <= kMaxPlayers; ++n)
                add<GuiText>(numberedName(column, n));
        settings.playerCount = 2;
        settings.columnCount = 1;
        settings.columnTypes[0] = Free;
        // The key is made from the settings, so they must be set before this line.
        const std::string here = configurationKey(settings);
        // Totals 100 to 110, dated 10 to 20 November: eleven games, already one more than the page
        // has rows.
        for (int n = 0; n < 11; ++n)
            book.results.push_back({"2026-11-" + std::to_string(10 + n), here, "P1", 100 + n, 0});
        book.results.push_back({"2026-12-01", here, "P2", 300, 1, true});
        book.results.push_back({"2026-12-02", "p1c0k0", "P2", 400, 2});
        book.results.push_back({"2026-12-03", here, "P2", 150, 0});
        menuFlow.setScoreBook(&book);
    }

    void openPage() { menuFlow.handleMessage(kScoresButton, false); }
    std::string row(const char* column, int n) { return text(numberedName(column, n)); }

    ScoreBook book;
    QuietHost host;
    // Takes the host, so it is declared after it: members are built in this order and destroyed in
    // reverse.
    MenuFlow menuFlow{menu, settings, flow, host};
};

TEST_F(MenuScoresTest, ShowsTheBestGamesOfTheSettingsInUse) {
    openPage();
    EXPECT_EQ(row(kBestName, 1), "1. P2");
    EXPECT_EQ(row(kBestTotal, 1), "150");
    EXPECT_EQ(row(kBestDate, 1), "2026-12-03");
    EXPECT_EQ(row(kBestName, 2), "2. P1");
    EXPECT_EQ(row(kBestTotal, 2), "110");
    // Row 1 holds 150 and P1's totals fall by one from 110 in row 2, so row 10 holds 110 - 8 =
    // 102.
    EXPECT_EQ(row(kBestTotal, 10), "102")
        << "ten rows; the assisted 300 and the 400 elsewhere left out";
    EXPECT_TRUE(visible(numberedName(kBestTotal, 10)));

    book.results.resize(2);
    openPage();
    EXPECT_TRUE(visible(numberedName(kBestName, 2)));
    EXPECT_FALSE(visible(numberedName(kBestName, 3))) << "an empty row hides";
}

TEST_F(MenuScoresTest, ShowsTheStatisticsOfTheSeatsInThePlayersMenu) {
    openPage();
    EXPECT_EQ(row(kStatName, 1), "P1");
    EXPECT_EQ(row(kStatGames, 1), "11");
    EXPECT_EQ(row(kStatMean, 1), "105.0");
    EXPECT_EQ(row(kStatBest, 1), "110");
    EXPECT_EQ(row(kStatBestHere, 1), "110 (2026-11-20)");
    EXPECT_EQ(row(kStatName, 2), "P2");
    EXPECT_EQ(row(kStatGames, 2), "3");
    EXPECT_EQ(row(kStatAssisted, 2), "1");
    // Unlike the record, the mean takes in the assisted game and the other configuration: (300 +
    // 400 + 150) / 3 = 283.3. The yams are summed likewise, 1 + 2 + 0.
    EXPECT_EQ(row(kStatMean, 2), "283.3");
    EXPECT_EQ(row(kStatBest, 2), "400");
    EXPECT_EQ(row(kStatYams, 2), "3");
    EXPECT_EQ(row(kStatBestHere, 2), "150 (2026-12-03)") << "an assisted game sets no record";
    EXPECT_FALSE(visible(numberedName(kStatName, 3))) << "two seats in play";

    // The statistics look a player up by the name in this element; one without games gets a dash
    // where there is no value.
    find("TXT_PLAYER2")->text = u"Newcomer";
    openPage();
    EXPECT_EQ(row(kStatGames, 2), "0");
    EXPECT_EQ(row(kStatMean, 2), "-");
    EXPECT_EQ(row(kStatBestHere, 2), "-");
}

TEST_F(MenuScoresTest, EscapeLeavesThePageForTheMainMenu) {
    // Hidden by hand, so that finding it visible afterwards is the work of escape().
    find(kMainMenu)->setFlag(GuiFlags::VISIBLE, false);
    EXPECT_TRUE(menuFlow.escape());
    EXPECT_FALSE(visible(kScoresMenu));
    EXPECT_TRUE(visible(kMainMenu));
}

} // namespace
