#pragma once

#include "game/ScoreBook.h"
#include "game/TurnEvents.h"

#include <functional>
#include <string>

// Keeps the score book of the player's folder: read at start, and each
// finished game added and written at once. A game in which a choice was
// taken back or a hint was shown is kept marked as assisted.
class ScoreKeeper : public TurnEvents {
  public:
    using LogLine = std::function<void(const std::string&)>;
    using Today = std::function<std::string()>;

    // An empty path keeps nothing. log receives what went wrong with the file.
    ScoreKeeper(std::string path, LogLine log, Today today = localDate);

    const ScoreBook& book() const { return book_; }
    // Whether a choice was taken back in the game under way; the hints are
    // counted in the game state itself.
    bool assisted() const { return assisted_; }

    void gameStarted(const GameState&) override { assisted_ = false; }
    void stateRestored(const GameState&) override { assisted_ = true; }
    void gameEnded(const GameState& state) override;

    // Today as YYYY-MM-DD, in local time.
    static std::string localDate();

  private:
    void log(const std::string& line) const;

    std::string path_;
    LogLine log_;
    Today today_;
    ScoreBook book_;
    bool writable_ = false;
    bool assisted_ = false;
};
