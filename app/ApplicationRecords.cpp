// The kept games: the unfinished one continued, the latest finished one
// watched again.
#include "app/Application.h"

#include "app/Log.h"

namespace {

// Far more than the longest game writes: six players, five columns.
constexpr size_t kMaxRecordBytes = 4 << 20;

// No path and a file that cannot be read give the same Unreadable result, so callers need no check
// of their own before asking.
RecordCheck checkRecord(const std::string& path, GameRecord& record) {
    std::string text;
    if (path.empty() || !readWholeFile(path, kMaxRecordBytes, text))
        return {RecordReading::Unreadable, 0, "cannot be read"};
    return readRecord(text, record);
}

// A Cut record counts too: the lines before the bad one still give a game to go on with.
bool playable(const RecordCheck& check) {
    return check.reading == RecordReading::Whole || check.reading == RecordReading::Cut;
}

} // namespace

// Reads and parses the whole file for a yes or no and drops the parsed record; continueGame reads
// it again.
bool Application::gameToContinue() const {
    GameRecord record;
    return playable(checkRecord(recordFile.unfinishedPath(), record));
}

std::string Application::keptGameProblem() const {
    GameRecord record;
    const std::string path = recordFile.unfinishedPath();
    // Only a Newer record gives a text key; a missing or otherwise unreadable one gives an empty
    // string.
    if (!path.empty() && checkRecord(path, record).reading == RecordReading::Newer)
        return "TXT_RECORD_NEWER";
    return {};
}

void Application::logKeptGameProblem() const {
    GameRecord record;
    const std::string path = recordFile.unfinishedPath();
    const RecordCheck check = checkRecord(path, record);
    if (!path.empty() && check.reading == RecordReading::Newer)
        writeLog("Game record %s: %s: it is kept as it is and cannot be continued\n", path.c_str(),
                 check.error.c_str());
}

bool Application::readKeptGame(const std::string& path, GameRecord& record) const {
    const RecordCheck check = checkRecord(path, record);
    if (check.reading == RecordReading::Cut)
        writeLog("Game record %s: line %d %s: the game goes on from the line before\n",
                 path.c_str(), check.badLine, check.error.c_str());
    else if (!playable(check))
        writeLog("Game record %s: %s: it cannot be played\n", path.c_str(), check.error.c_str());
    return playable(check);
}

bool Application::continueGame() {
    GameRecord record;
    if (!readKeptGame(recordFile.unfinishedPath(), record))
        return false;
    // A record that reads well can still be refused by the flow. The game screen is requested only
    // after it accepts, so a refusal leaves the current screen in place.
    if (!flow.resume(record)) {
        writeLog("Game record %s holds no game to go on with\n",
                 recordFile.unfinishedPath().c_str());
        return false;
    }
    enterGame();
    return true;
}

// The game of the results is the recorder's last, kept or not.
bool Application::watchAgain() {
    GameRecord record;
    const RecordCheck check = readRecord(recorder.text(), record);
    // Stricter than playable: a Cut record, which continueGame accepts, is refused here.
    if (check.reading != RecordReading::Whole) {
        writeLog("The game that ended cannot be watched again: %s\n", check.error.c_str());
        return false;
    }
    flow.watch(record);
    enterGame();
    return true;
}
