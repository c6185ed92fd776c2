#pragma once

#include "game/TurnEvents.h"

#include <string>
#include <vector>

// Where a record goes as it is written: told the whole text at a game's
// start, each command line after it, and a cut when an undo takes commands
// back. durable asks for the text so far to survive a crash of the machine,
// not only of the game.
class RecordStore {
  public:
    virtual ~RecordStore() = default;
    virtual void started(const std::string& text) = 0;
    virtual void appended(const std::string& line, bool durable) = 0;
    virtual void cutTo(size_t size) = 0;
    virtual void ended() = 0;
};

// Writes the record of the game the model plays, as it is played: the
// header when the game starts, a line per command, and the lines an undo
// takes back cut off again.
class GameRecorder : public TurnEvents {
  public:
    // The store told each change; none with nullptr.
    void setStore(RecordStore* store) { store_ = store; }
    // Goes on with the record of a game resumed in state after the first
    // count commands; the store is told the whole text afresh.
    void resumeFrom(const GameState& state, const std::vector<GameCommand>& commands, size_t count);

    const std::string& text() const { return text_; }
    size_t commandCount() const { return commandEnds_.size(); }

    void gameStarted(const GameState& state) override;
    void commandApplied(const GameState& state, const GameCommand& command) override;
    void commandsTakenBack(const GameState& state, int count) override;
    void gameEnded(const GameState& state) override;

  private:
    RecordStore* store_ = nullptr;
    // The game ended within the command being played: the store ends with
    // that command's line.
    bool ending_ = false;
    std::string text_;
    size_t headerSize_ = 0;
    std::vector<size_t> commandEnds_; // where each command's line ends in text_
};
