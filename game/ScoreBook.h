#pragma once

#include "game/GameState.h"

#include <string>
#include <string_view>
#include <vector>

// One seat's result in one finished game.
struct GameResult {
    std::string date;          // YYYY-MM-DD
    std::string configuration; // see configurationKey
    std::string name;          // UTF-8
    int total = 0;
    int yams = 0;          // YAM cells scored
    bool assisted = false; // a hint or an undo was used in the game
};

// A player's best total in one configuration, and when it was played.
struct ConfigurationBest {
    std::string configuration;
    int total = 0;
    std::string date;
};

// Every game counts in the games, the mean and the YAMs; only the games
// played without help set the records.
struct PlayerStatistics {
    int games = 0;
    int assistedGames = 0;
    double mean = 0;
    int best = 0;
    int yams = 0;
    std::vector<ConfigurationBest> bests; // in the order first played
};

// Every result kept, and what is read from them: the best games of a
// configuration and each player's statistics.
struct ScoreBook {
    std::vector<GameResult> results;

    // The best totals of a configuration, best first (the earlier of equal
    // totals first), leaving out assisted games.
    std::vector<GameResult> bestGames(std::string_view configuration, size_t count = 10) const;
    PlayerStatistics statisticsOf(std::string_view name) const;
};

// "p<players>c<column types as digits>k<coefficients>", e.g. "p2c04k1".
std::string configurationKey(const Settings& settings);

// The results of every seat of a finished game.
void addFinishedGame(ScoreBook& book, const GameState& game, const std::string& date,
                     bool assisted);

// A seat's name as the book keeps it: one line of UTF-8, control
// characters as spaces, a lone surrogate as a replacement character, and an
// empty name as a question mark.
std::string scoreName(const char16_t* name);
// The same without the question mark: an empty name stays empty.
std::string lineOfUtf8(const char16_t* name);
// A kept name for the screen; bytes that are not UTF-8 show as replacement
// characters.
std::u16string displayedName(std::string_view name);

// The file text: a header line, then one line per result with its fields
// separated by tabs and the name last.
std::string formatScoreBook(const ScoreBook& book);
// Reads the text formatScoreBook writes. Any line that is not a result in
// that form makes the whole text unreadable: false, with the line's number
// and what is wrong in error.
bool parseScoreBook(std::string_view text, ScoreBook& book, std::string& error);
