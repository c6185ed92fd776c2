#include "game/GameRecord.h"
#include "game/GameRecorder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

// Whatever the text, reading it as a record never fails unsafely; a record
// whose header was read resumes on a model, and the record the model tells
// while it resumes reads back whole and replays to the same game.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    GameRecord record;
    RecordCheck check = readRecord(text, record);
    if (check.reading != RecordReading::Whole && check.reading != RecordReading::Cut)
        return 0;
    TurnModel model;
    GameRecorder recorder;
    model.setEvents(&recorder);
    const size_t kept = resumeRecord(record, model);
    if (kept > record.commands.size() || recorder.commandCount() != kept)
        std::abort();
    GameRecord again;
    if (readRecord(recorder.text(), again).reading != RecordReading::Whole ||
        again.commands.size() != kept)
        std::abort();
    TurnModel replayed;
    if (replayRecord(again, replayed) != kept || !(replayed.state() == model.state()))
        std::abort();
    return 0;
}
