/*
 * Saves a game's record to disk, replays one from a file, and tests that a record cut anywhere
 * resumes to the right state. The test plays each game with two listeners on the same events: the
 * recorder builds the text, while a second one keeps the state after each command. The text is
 * then cut, read and resumed on a new model, and the result is compared with the kept state. How
 * many commands should survive is counted on the cut text itself, so the reader is checked against
 * an independent figure.
 */
#include "RecordChecks.h"

#include "HeadlessGame.h"

#include "game/GameRecord.h"
#include "game/GameRecorder.h"
#include "game/TurnEventsFanOut.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// The state after each command of the game in play, from its start: what
// its record cut after that many commands resumes to.
class CommandStates : public TurnEvents {
  public:
    // Index 0 holds the state before the first command, so after(n) is the state n commands later
    // and count() is one less than the size. Must be called before count(), which would wrap
    // around on an empty list.
    void startFrom(const GameState& state) { states_.assign(1, state); }
    const GameState& after(size_t count) const { return states_[count]; }
    size_t count() const { return states_.size() - 1; }

    void commandApplied(const GameState& state, const GameCommand&) override {
        states_.push_back(state);
    }
    void commandsTakenBack(const GameState&, int count) override {
        // Clamped so that the starting state stays: with 3 commands kept, taking back 5 removes 3
        // and leaves one state. A negative count removes nothing.
        states_.resize(states_.size() - std::min(size_t(std::max(count, 0)), this->count()));
    }

  private:
    std::vector<GameState> states_;
};

// 1 to 6 seats of computers and experts (who play as the computer without
// their tables), 1 to 5 columns of any type, with or without coefficients.
void drawSetup(RandomSource& random, Settings& settings, TurnModel::Seat (&seats)[kMaxPlayers]) {
    settings = Settings();
    settings.playerCount = 1 + random.next() % kMaxPlayers;
    settings.columnCount = 1 + random.next() % kMaxColumns;
    for (int c = 0; c < settings.columnCount; ++c)
        settings.columnTypes[c] = random.next() % (Free + 1);
    settings.useCoefficients = random.next() % 2;
    // Fills the seats beyond playerCount too, so the number of draws depends only on the column
    // count.
    for (int n = 0; n < kMaxPlayers; ++n) {
        seats[n].control = random.next() % 2 ? Expert : Computer;
        settings.control[n] = seats[n].control;
    }
}

// The commands a record cut there resumes with, counted on its text: its
// whole lines after the header, less a throw left in the air.
size_t commandsKept(const std::string& cut) {
    // An unfinished last line has no newline and so is not counted. A cut inside the header gives
    // zero or less, hence the signed type.
    const long lines = long(std::count(cut.begin(), cut.end(), '\n')) - (kFirstCommandLine - 1);
    if (lines <= 0)
        return 0;
    const size_t end = cut.rfind('\n');
    // Searches from just before the final newline to find where the last whole line starts. With
    // no earlier newline, npos + 1 wraps to 0, the start of the text.
    const size_t start = cut.rfind('\n', end - 1) + 1;
    const bool inTheAir = cut.compare(start, end + 1 - start, "release\n") == 0;
    return size_t(lines) - (inTheAir ? 1 : 0);
}

} // namespace

bool writeRecordFile(const std::string& dir, long game, const std::string& text) {
    std::error_code error;
    // The error code only keeps this from throwing; a folder that could not be made shows up below
    // as a failed write.
    std::filesystem::create_directories(dir, error);
    const std::string path = dir + "/game-" + std::to_string(game) + ".rec";
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closed before the test, so that a failure to flush the last bytes also counts as a failed
    // write.
    out.close();
    if (!out)
        std::fprintf(stderr, "dezzaro-autoplay: cannot write %s\n", path.c_str());
    return bool(out);
}

int replayRecordFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.is_open() || in.bad()) {
        std::fprintf(stderr, "dezzaro-autoplay: cannot read %s\n", path.c_str());
        return 1;
    }
    GameRecord record;
    const RecordCheck check = readRecord(text, record);
    const char* file = path.c_str();
    if (check.reading == RecordReading::Newer || check.reading == RecordReading::Unreadable) {
        std::fprintf(stderr, "dezzaro-autoplay: %s:%d: %s\n", file, check.badLine,
                     check.error.c_str());
        return 1;
    }
    TurnModel model;
    // A cut record is replayed before it is reported as cut, so a refused command among its whole
    // lines is named first. The count of commands played is also the index of the refused one,
    // from which its line number follows.
    const size_t played = replayRecord(record, model);
    if (played < record.commands.size()) {
        std::string line = commandLine(record.commands[played]);
        line.pop_back();
        std::fprintf(stderr, "dezzaro-autoplay: %s:%d: the game refuses \"%s\"\n", file,
                     kFirstCommandLine + int(played), line.c_str());
        return 1;
    }
    if (check.reading == RecordReading::Cut) {
        std::fprintf(stderr, "dezzaro-autoplay: %s:%d: %s\n", file, check.badLine,
                     check.error.c_str());
        return 1;
    }
    if (!model.state().finished) {
        std::fprintf(stderr, "dezzaro-autoplay: %s: the record ends before the game\n", file);
        return 1;
    }
    printTotals(1, model.state());
    return 0;
}

int cutCheck(const AutoplayOptions& options) {
    // Setups and cuts have their own generator, so the number of dice a game throws does not shift
    // the setups of later games.
    SeededRandom draws(unsigned(options.seed)); // setups and cuts
    SeededRandom dice(unsigned(options.seed) + 1);
    ComputerTurn computer(dice);
    long differing = 0, refused = 0;
    for (long game = 1; game <= options.cutChecks; ++game) {
        Settings settings;
        TurnModel::Seat seats[kMaxPlayers];
        drawSetup(draws, settings, seats);
        // A fresh model, as a record is replayed on: one that played before
        // carries its last cells on offer into the next game.
        TurnModel model;
        GameRecorder recorder;
        CommandStates states;
        TurnEventsFanOut events;
        events.add(&recorder);
        events.add(&states);
        model.setEvents(&events);
        model.startGame(settings, seats);
        // Taken after startGame and before the first step, so that index 0 is the state the first
        // command acts on.
        states.startFrom(model.state());
        if (!playToTheEnd(model, computer)) {
            std::fprintf(stderr, "dezzaro-autoplay: game %ld did not end\n", game);
            return 1;
        }
        const std::string& text = recorder.text();
        // The cut length runs from 0 to the full size, so both an empty text and an uncut record
        // can be drawn.
        const std::string cut = text.substr(0, size_t(draws.next()) % (text.size() + 1));
        GameRecord record;
        const RecordReading reading = readRecord(cut, record).reading;
        if (reading != RecordReading::Whole && reading != RecordReading::Cut) {
            ++refused;
            continue;
        }
        const size_t kept = commandsKept(cut);
        TurnModel resumed;
        // The order matters: the first test keeps after(kept) within the list, and the resume must
        // run before its state is compared.
        if (kept > states.count() || resumeRecord(record, resumed) != kept ||
            !(resumed.state() == states.after(kept)))
            ++differing;
    }
    std::printf("records cut and resumed: %ld\n", options.cutChecks - refused);
    std::printf("resumed states that differ from the state after the last whole command: %ld\n",
                differing);
    std::printf("records refused: %ld\n", refused);
    // Refused records are reported but do not make the check fail.
    return differing == 0 ? 0 : 1;
}
