// Plays whole games of computer players on the game's own turn model,
// computer player and score sheet, with no window, no menu and no waiting:
// each step is given the computer's whole pause. Prints every game's grand totals, each seat's
// mean and standard deviation, and the games per second of wall time and of
// CPU time (the fair figure on a busy machine). The same seed
// plays the same games. It also writes the games' records, replays one, and
// checks that records cut short resume where they should.
#include "AutoplayOptions.h"
#include "GameTrace.h"
#include "HeadlessGame.h"
#include "RecordChecks.h"

#include "game/GameRecorder.h"
#include "game/TurnEventsFanOut.h"
#include "game/expert/ExpertPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// The number of types sets the number of columns, so the list must fit the settings' columnTypes
// array. The seats' own controls are passed to startGame separately.
Settings settingsOf(const AutoplayOptions& options) {
    Settings settings;
    settings.playerCount = options.players;
    for (int& control : settings.control)
        control = 1;
    settings.columnCount = int(options.types.size());
    for (int c = 0; c < settings.columnCount; ++c)
        settings.columnTypes[c] = options.types[size_t(c)];
    settings.useCoefficients = options.coefficients;
    return settings;
}

// Keeps only running sums, so the memory used does not grow with the number of games. Both figures
// take the number of totals added as n, and the mean needs at least one.
struct SeatStatistics {
    double sum = 0;
    double squares = 0;

    void add(double total) {
        sum += total;
        squares += total * total;
    }
    double mean(long n) const { return sum / double(n); }
    // The sample standard deviation; 0 for a single game.
    double deviation(long n) const {
        if (n < 2)
            return 0;
        // Totals 10 and 14 give sum 24 and squares 296: 296 - 576 / 2 = 8, divided by 1, for a
        // deviation of about 2.83.
        double variance = (squares - sum * sum / double(n)) / double(n - 1);
        // Rounding can leave a tiny negative variance when the totals are nearly equal, and its
        // square root would be NaN.
        return std::sqrt(std::max(variance, 0.0));
    }
};

// Plays all the games on one model with one dice generator, so a game's dice depend on the games
// before it. A null traceFile means no trace. Returns the exit status, and stops at the first game
// that does not end or whose record cannot be written, without printing the seat figures.
int play(const AutoplayOptions& options, std::FILE* traceFile) {
    Settings settings = settingsOf(options);
    TurnModel::Seat computers[kMaxPlayers];
    // Seats past the end of the given controls are played by the computer.
    for (int p = 0; p < kMaxPlayers; ++p)
        computers[p].control = size_t(p) < options.controls.size()
                                   ? PlayerControl(options.controls[size_t(p)])
                                   : Computer;
    TurnModel model;
    StrategyTables tables;
    const bool expertSeated =
        std::any_of(computers, computers + kMaxPlayers,
                    [](const TurnModel::Seat& seat) { return seat.control == Expert; });
    if (expertSeated) {
        // A failed load is only a warning: the games go on without tables. The model is handed a
        // pointer, so the tables must stay alive while it plays.
        const std::string error = loadExpertTables(options.tablesPath, tables);
        if (error.empty())
            model.setExpertTables(&tables);
        else
            std::fprintf(stderr, "%s\n", error.c_str());
    }
    SeededRandom random(unsigned(options.seed));
    ComputerTurn computer(random);
    GameTrace trace(traceFile);
    GameRecorder recorder;
    TurnEventsFanOut events;
    // The trace object exists even without a file, but it is connected only when there is one to
    // write to.
    if (traceFile)
        events.add(&trace);
    if (!options.recordDir.empty())
        events.add(&recorder);
    model.setEvents(&events);

    SeatStatistics seats[kMaxPlayers];
    auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    for (long game = 1; game <= options.games; ++game) {
        if (traceFile)
            trace.gameNumbered(int(game), settings);
        model.startGame(settings, computers);
        if (!playToTheEnd(model, computer)) {
            std::fprintf(stderr, "dezzaro-autoplay: game %ld did not end\n", game);
            return 1;
        }
        // The record is taken before the next startGame, as the same recorder serves every game.
        if (!options.recordDir.empty() &&
            !writeRecordFile(options.recordDir, game, recorder.text()))
            return 1;
        printTotals(game, model.state());
        for (int p = 0; p < options.players; ++p)
            seats[p].add(model.state().players[p].grandTotal);
    }
    // Wall time is read before the summary is printed, so slow output of the seat lines does not
    // count in it.
    std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    for (int p = 0; p < options.players; ++p)
        std::printf("seat %d: mean %.1f, standard deviation %.1f, standard error %.2f (%s)\n",
                    p + 1, seats[p].mean(options.games), seats[p].deviation(options.games),
                    seats[p].deviation(options.games) / std::sqrt(double(options.games)),
                    computers[p].control == Expert ? "expert" : "computer");
    // Shown only when controls were given on the command line; otherwise every seat is a plain
    // computer.
    if (!options.controls.empty())
        std::printf("expert decisions made by the computer player instead: %ld\n",
                    model.expertFallbacks());
    const double cpuSeconds = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    // A run shorter than one tick of the CPU clock measures 0 seconds; the floor avoids dividing
    // by it.
    std::printf("%.0f games per CPU-second\n", double(options.games) / std::max(cpuSeconds, 1e-6));
    std::printf("%.0f games per second\n", double(options.games) / seconds.count());
    return 0;
}

} // namespace

// Returns 2 for a bad command line and 1 for a run that failed. The modes exclude each other, in
// the order help, replay, cut check, play: with both a replay path and cut checks given, only the
// replay runs.
int main(int argc, char** argv) {
    AutoplayOptions options;
    std::string error;
    if (!parseAutoplayOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "dezzaro-autoplay: %s\n%s", error.c_str(), kAutoplayUsage);
        return 2;
    }
    if (options.help) {
        std::fputs(kAutoplayUsage, stdout);
        return 0;
    }
    if (!options.replayPath.empty())
        return replayRecordFile(options.replayPath);
    if (options.cutChecks > 0)
        return cutCheck(options);
    std::FILE* trace = nullptr;
    // Opened only for played games, so the other modes leave an existing trace file untouched.
    if (!options.tracePath.empty() && !(trace = std::fopen(options.tracePath.c_str(), "w"))) {
        std::fprintf(stderr, "dezzaro-autoplay: cannot write %s\n", options.tracePath.c_str());
        return 1;
    }
    int status = play(options, trace);
    // fclose writes out what is still buffered, so a full disk may show only here. It stands
    // before the status test so that the file is closed after a failed run too, whose own message
    // and status are then kept.
    if (trace && std::fclose(trace) != 0 && status == 0) {
        std::fprintf(stderr, "dezzaro-autoplay: cannot finish writing %s\n",
                     options.tracePath.c_str());
        status = 1;
    }
    return status;
}
