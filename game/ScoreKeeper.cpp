/*
 * Loads the score book when constructed and, at the end of each game, reloads it, adds the results
 * and saves. writable_ guards this: it stays false for an empty path, and once a load fails no
 * later game is written.
 */
#include "game/ScoreKeeper.h"

#include "game/ScoreBookFile.h"

#include <ctime>

ScoreKeeper::ScoreKeeper(std::string path, LogLine log, Today today)
    : path_(std::move(path)), log_(std::move(log)), today_(std::move(today)) {
    if (path_.empty())
        return;
    std::string line;
    writable_ = loadScoreBook(path_, book_, line);
    this->log(line);
}

void ScoreKeeper::log(const std::string& line) const {
    if (!line.empty() && log_)
        log_(line);
}

// Read again first: another game may have written since.
void ScoreKeeper::gameEnded(const GameState& state) {
    if (!writable_)
        return;
    std::string line;
    writable_ = loadScoreBook(path_, book_, line);
    log(line);
    if (!writable_)
        return;
    bool hinted = false;
    for (int p = 0; p < state.settings.playerCount; ++p)
        hinted = hinted || state.players[p].hintsUsed > 0;
    // One player's hint marks the results of every seat as assisted, as does a restored state.
    addFinishedGame(book_, state, today_(), assisted_ || hinted);
    saveScoreBook(path_, book_, line);
    log(line);
}

std::string ScoreKeeper::localDate() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}
