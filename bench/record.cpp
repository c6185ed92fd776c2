#include "game/GameRecord.h"
#include "game/GameRecorder.h"
#include "tests/support/TableGames.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A record kept on disk as the game would keep it: each line goes out with
// one write(2), and when the recorder asks for the text to survive a crash
// of the machine (a fill), fdatasync waits for the disk.
class FileStore : public RecordStore {
  public:
    FileStore(const std::string& path, bool syncing)
        : fd_(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600)),
          syncing_(syncing) {}
    ~FileStore() override {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool failed() const { return fd_ < 0 || failed_; }

    void started(const std::string& text) override {
        cutTo(0);
        write(text);
        sync();
    }
    void appended(const std::string& line, bool durable) override {
        write(line);
        if (durable)
            sync();
    }
    void cutTo(size_t size) override { failed_ |= ::ftruncate(fd_, off_t(size)) != 0; }
    void ended() override { sync(); }

  private:
    void write(const std::string& text) {
        failed_ |= ::write(fd_, text.data(), text.size()) != ssize_t(text.size());
    }
    void sync() { failed_ |= syncing_ && ::fdatasync(fd_) != 0; }

    int fd_;
    bool syncing_;
    bool failed_ = false;
};

// A folder of its own under the system's temporary folder (TMPDIR), gone
// with it.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dezzaro-bench-XXXXXX");
        path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~ScratchFolder() {
        if (!path_.empty())
            std::filesystem::remove_all(path_);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

GameRecord readGame(const std::string& text) {
    GameRecord record;
    readRecord(text, record);
    return record;
}

// A human's game against a computer over three columns, undos and hints
// included: the commands the recorder is told in play.
const GameRecord& humanGame() {
    static const GameRecord game =
        readGame(recordOfGame({{Human, Computer}, {Announced, Free, Dry}, 1}, 3));
    return game;
}

} // namespace

// One command appended to the record on disk, in the order of a real game,
// the record started afresh after its last command; argument 0 leaves out
// the fdatasync of each fill.
static void BM_AppendCommand(benchmark::State& state) {
    ScratchFolder folder;
    FileStore store(folder.path() + "/game.rec", state.range(0) != 0);
    const GameRecord& game = humanGame();
    TurnModel model;
    startTable(model, {{Human, Computer}, {Announced, Free, Dry}, 1});
    GameRecorder recorder;
    recorder.setStore(&store);
    recorder.gameStarted(model.state());
    size_t next = 0;
    long fills = 0;
    for (auto _ : state) {
        if (next == game.commands.size()) {
            state.PauseTiming();
            recorder.gameStarted(model.state());
            next = 0;
            state.ResumeTiming();
        }
        const GameCommand& command = game.commands[next++];
        recorder.commandApplied(model.state(), command);
        fills += command.kind == CommandKind::Fill;
    }
    if (store.failed())
        state.SkipWithError("the record file could not be written");
    state.counters["fills"] = double(fills) / double(state.iterations());
}
BENCHMARK(BM_AppendCommand)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The record of a finished game of six computers over five columns with
// coefficients, read and resumed on a model.
static void BM_ResumeSixPlayerGame(benchmark::State& state) {
    static const std::string text = recordOfGame(
        {{Computer, Computer, Computer, Computer, Computer, Computer}, {0, 1, 2, 3, 4}, 1}, 8);
    GameRecord record;
    size_t kept = 0;
    for (auto _ : state) {
        readRecord(text, record);
        TurnModel model;
        kept = resumeRecord(record, model);
        benchmark::DoNotOptimize(model.state().players[0].grandTotal);
    }
    if (text.empty() || kept != record.commands.size())
        state.SkipWithError("the record does not resume whole");
    state.counters["commands"] = double(kept);
    state.counters["kB"] = double(text.size()) / 1000;
}
BENCHMARK(BM_ResumeSixPlayerGame)->Unit(benchmark::kMillisecond);

// Whole games of a computer alone in a free column, as dezzaro-autoplay
// plays them; argument 1 attaches a recorder.
static void BM_AutoplayFreeColumn(benchmark::State& state) {
    TurnModel model;
    GameRecorder recorder;
    if (state.range(0))
        model.setEvents(&recorder);
    SeededRandom dice(1);
    ComputerTurn computer(dice);
    RandomHuman nobody(0);
    for (auto _ : state) {
        startTable(model, {{Computer}, {Free}});
        playSteps(model, nobody, computer, 100000);
    }
    state.counters["games_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayFreeColumn)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
