#pragma once

#include "game/GameRecorder.h"

#include <functional>
#include <string>

// The records on disk, in one folder of the player's: the game in play as
// "game.rec", written line by line as it is played and made durable at
// every fill, and the finished games in "finished/", the latest
// kFinishedKept of them. Files are created exclusive and never opened
// through a symbolic link; a failure is logged once and the game plays on
// without its record.
class GameRecordFile : public RecordStore {
  public:
    using LogLine = std::function<void(const std::string&)>;
    static constexpr int kFinishedKept = 20;

    // An empty folder keeps nothing.
    GameRecordFile(std::string folder, LogLine log);
    GameRecordFile(const GameRecordFile&) = delete;
    GameRecordFile& operator=(const GameRecordFile&) = delete;
    ~GameRecordFile() override;

    // The record of the unfinished game; empty when there is none or no
    // folder.
    std::string unfinishedPath() const;

    void started(const std::string& text) override;
    void appended(const std::string& line, bool durable) override;
    void cutTo(size_t size) override;
    void ended() override;

  private:
    void fail(const std::string& what);
    void close();
    void pruneFinished() const;

    std::string folder_;
    LogLine log_;
    int fd_ = -1;
    bool failed_ = false;
};

// Reads a whole file no bigger than maxBytes into text; false when it cannot.
bool readWholeFile(const std::string& path, size_t maxBytes, std::string& text);
