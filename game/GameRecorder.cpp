/*
 * Builds the record as one text in memory and passes each change on to the store. The text's
 * length after each command is kept, so taking commands back is a cut at an earlier length. The
 * end of the game must be told before its last command is.
 */
#include "game/GameRecorder.h"

#include "game/GameRecord.h"

#include <algorithm>

void GameRecorder::resumeFrom(const GameState& state, const std::vector<GameCommand>& commands,
                              size_t count) {
    text_ = recordHeader(state);
    headerSize_ = text_.size();
    commandEnds_.clear();
    ending_ = false;
    for (size_t n = 0; n < count && n < commands.size(); ++n) {
        text_ += commandLine(commands[n]);
        commandEnds_.push_back(text_.size());
    }
    if (store_)
        store_->started(text_);
}

void GameRecorder::gameStarted(const GameState& state) {
    resumeFrom(state, {}, 0);
}

void GameRecorder::commandApplied(const GameState&, const GameCommand& command) {
    const std::string line = commandLine(command);
    text_ += line;
    commandEnds_.push_back(text_.size());
    if (store_)
        store_->appended(line, command.kind == CommandKind::Fill);
    if (ending_ && store_)
        store_->ended();
    ending_ = false;
}

void GameRecorder::commandsTakenBack(const GameState&, int count) {
    // The count is held between 0 and the commands there are. With ends at 120, 131 and 150,
    // taking back 2 cuts the text to 120; taking back all leaves the header.
    size_t kept =
        commandEnds_.size() - std::min(commandEnds_.size(), size_t(count > 0 ? count : 0));
    commandEnds_.resize(kept);
    text_.resize(kept ? commandEnds_.back() : headerSize_);
    if (store_)
        store_->cutTo(text_.size());
}

// The command that ended the game is told after the end: its line is the
// record's last.
void GameRecorder::gameEnded(const GameState&) {
    ending_ = true;
}
