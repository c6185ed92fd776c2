#include "game/GameRecord.h"
#include "game/GameRecordFile.h"
#include "game/GameRecorder.h"
#include "tests/support/TableGames.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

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

// One command appended to the record on disk by the game's own record file
// (a write each, an fdatasync at each fill), in the order of a real game,
// the record started afresh after its last command.
static void BM_AppendCommand(benchmark::State& state) {
    ScratchFolder folder;
    bool failed = false;
    GameRecordFile store(folder.path(), [&failed](const std::string&) { failed = true; });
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
    if (failed)
        state.SkipWithError("the record file could not be written");
    state.counters["fills"] = double(fills) / double(state.iterations());
}
BENCHMARK(BM_AppendCommand)->Unit(benchmark::kMicrosecond);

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
