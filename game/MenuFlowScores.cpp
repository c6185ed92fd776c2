// The scores page of the menus.
#include "game/ElementNames.h"
#include "game/MenuElements.h"
#include "game/MenuFlow.h"
#include "game/ScoreBook.h"
#include "gui/GuiElement.h"
#include "gui/MenuSystem.h"

#include <cstdio>

using namespace element_names;

namespace {

// Widens byte by byte, which is right for ASCII only: a UTF-8 sequence would become several wrong
// characters.
std::u16string ascii(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// A mean with one decimal, as "215.3".
std::u16string oneDecimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return ascii(text);
}

} // namespace

void MenuFlow::showScores() {
    showBestGames();
    showPlayerStatistics();
}

void MenuFlow::showBestGames() {
    std::vector<GameResult> best;
    // With no score book the list stays empty and the loop below hides all rows.
    if (scoreBook_)
        best = scoreBook_->bestGames(configurationKey(settings_), kBestGameRows);
    // Rows count from 1 because the number is part of the element's name. With two games found,
    // row 3 is not filled and its name, total and date are hidden.
    for (int row = 1; row <= kBestGameRows; ++row) {
        bool filled = row <= int(best.size());
        for (const char* column : {kBestName, kBestTotal, kBestDate})
            setVisible(numbered(column, row), filled);
        if (!filled)
            continue;
        const GameResult& game = best[size_t(row - 1)];
        showText(menu_, numbered(kBestName, row), toText(row) + u". " + displayedName(game.name));
        showText(menu_, numbered(kBestTotal, row), toText(game.total));
        showText(menu_, numbered(kBestDate, row), ascii(game.date));
    }
}

// A seat's row shows its name even with no game played yet.
void MenuFlow::showPlayerStatistics() {
    // The same key that selects the best games picks this configuration's entry from each player's
    // bests below.
    const std::string here = configurationKey(settings_);
    for (int n = 1; n <= kMaxPlayers; ++n) {
        const char* columns[] = {kStatName, kStatGames, kStatAssisted, kStatMean,
                                 kStatBest, kStatYams,  kStatBestHere};
        GuiElement* seatName = numbered(kSeatName, n);
        // The name is read from the seat's field in the players' menu, so a seat without that
        // field has its row hidden like one past the player count.
        bool seated = n <= settings_.playerCount && seatName;
        for (const char* column : columns)
            setVisible(numbered(column, n), seated);
        if (!seated)
            continue;
        // scoreName gives the form the score book is searched by, and displayedName turns that
        // into what the row shows.
        std::string name = scoreName(seatName->text.c_str());
        // Without a score book the row shows default statistics.
        PlayerStatistics stats = scoreBook_ ? scoreBook_->statisticsOf(name) : PlayerStatistics{};
        std::u16string bestHere = u"-";
        for (const ConfigurationBest& best : stats.bests)
            if (best.configuration == here)
                bestHere = toText(best.total) + u" (" + ascii(best.date) + u")";
        // With no games there is no mean or best to show, so both become a dash, while the counts
        // are shown as numbers.
        bool played = stats.games > 0;
        showText(menu_, numbered(kStatName, n), displayedName(name));
        showText(menu_, numbered(kStatGames, n), toText(stats.games));
        showText(menu_, numbered(kStatAssisted, n), toText(stats.assistedGames));
        showText(menu_, numbered(kStatMean, n), played ? oneDecimal(stats.mean) : u"-");
        showText(menu_, numbered(kStatBest, n), played ? toText(stats.best) : u"-");
        showText(menu_, numbered(kStatYams, n), toText(stats.yams));
        showText(menu_, numbered(kStatBestHere, n), bestHere);
    }
}

// Escape on the scores page goes back to the main menu.
bool MenuFlow::closeScores() {
    GuiElement* page = element(kScoresMenu);
    // No flag is kept for this page: its visibility tells whether it is open. Returning false lets
    // escape go on to the pause menu.
    if (!page || !page->isVisible())
        return false;
    setVisible(page, false);
    setVisible(element(kMainMenu), true);
    return true;
}
