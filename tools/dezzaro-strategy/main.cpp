/*
 * Computes the strategy tables of the five column types and writes them to a file, or reads such a
 * file back and measures how quickly it loads and how long expert decisions take with it. main
 * accepts exactly one of the two jobs and hands it to compute or check. Both fill a StrategyTables
 * and end up in printValues, so the values printed after computing can be compared with those of a
 * later check. Errors go to standard error and give a non-zero exit status.
 */
#include "game/expert/ColumnIndex.h"
#include "game/expert/ExpertPlayer.h"
#include "game/expert/SamplePositions.h"
#include "game/expert/StrategyFile.h"
#include "tools/ToolOptions.h"
#include "tools/ToolUsage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

const char* const kUsage =
    "usage: dezzaro-strategy --out FILE [--threads N]\n"
    "       dezzaro-strategy --check FILE\n"
    "  --out FILE     compute the strategy table of every column type and write them\n"
    "  --threads N    threads that share the work, 1..64 (default 2)\n"
    "  --check FILE   read a table file, print each type's value of an empty column,\n"
    "                 the time to load it and the time of an expert decision after the\n"
    "                 first throw of a turn with five columns of every type\n"
    "Prints each column type's best expected score of a column played alone, and\n"
    "the time taken.\n";

// Indexed by column type, so the order must follow the type numbers 0 to 4. The longest name has 9
// characters, which is the width the print formats use.
const char* const kTypeNames[5] = {"dry", "announced", "downward", "upward", "free"};

// The steady clock can't jump when the system time is set, so a difference is never negative.
double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The value is read at the start state of a column, before any cell is filled, which makes it the
// expectation for the whole column.
void printValues(const StrategyTables& tables) {
    for (const StoredColumnTable& table : tables.byType)
        std::printf("%-9s %.6f\n", kTypeNames[table.columnType],
                    table.valueOf(startState(ColumnState::kAllFilled)));
}

int compute(const std::string& path, int threads) {
    auto start = std::chrono::steady_clock::now();
    StrategyTables tables;
    for (int type = 0; type < 5; ++type) {
        auto typeStart = std::chrono::steady_clock::now();
        // Types are solved one after another; the threads share the work inside a single
        // solveColumn call.
        tables.byType[type] =
            StoredColumnTable(solveColumn(type, ColumnState::kAllFilled, threads));
        std::printf("computed %-9s in %.2f s\n", kTypeNames[type], secondsSince(typeStart));
    }
    std::string error;
    // The file is written before the values are printed, so a failed write ends with status 1 and
    // no values.
    if (!writeStrategyFile(path, tables, error)) {
        std::fprintf(stderr, "dezzaro-strategy: %s\n", error.c_str());
        return 1;
    }
    printValues(tables);
    std::printf("%d states per table, %.2f s in all\n", ColumnIndex::get().size(),
                secondsSince(start));
    return 0;
}

// Expert decisions after a first throw, five columns of every type, each
// column with cells already filled.
void timeDecisions(const StrategyTables& tables) {
    const std::vector<GameState> positions = fiveColumnSamplePositions(300, 1);
    double total = 0, longest = 0;
    for (const GameState& game : positions) {
        auto start = std::chrono::steady_clock::now();
        ExpertMove move;
        // Only the time matters here; the chosen move is dropped.
        chooseExpertMove(game, tables, move);
        double seconds = secondsSince(start);
        total += seconds;
        longest = std::max(longest, seconds);
    }
    // Seconds are turned into milliseconds: 200 positions taking 0.5 s in total would give a mean
    // of 2.50 ms. The longest is shown too, since a mean can hide one slow decision.
    std::printf("expert decision after a first throw, 5 columns: mean %.2f ms, longest %.2f ms\n",
                total / double(positions.size()) * 1000, longest * 1000);
}

int check(const std::string& path) {
    auto start = std::chrono::steady_clock::now();
    StrategyTables tables;
    std::string error;
    if (!readStrategyFile(path, tables, error)) {
        std::fprintf(stderr, "dezzaro-strategy: %s\n", error.c_str());
        return 1;
    }
    // Taken before anything is printed, so that the load time covers the reading alone.
    double seconds = secondsSince(start);
    printValues(tables);
    std::printf("loaded in %.1f ms\n", seconds * 1000);
    timeDecisions(tables);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Asks for line buffering, so that each "computed" line can appear when its type is done
    // rather than at the end of a long run.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::string out, checked, error;
    unsigned long threads = 2;
    bool help = false;
    // The callback answers each name and value with an empty string to accept it or with a message
    // to refuse it.
    bool read =
        readOptionPairs(argc, argv, help, error, [&](const std::string& name, const char* value) {
            if (name == "--out")
                out = value;
            else if (name == "--check")
                checked = value;
            else if (name == "--threads") {
                if (!parseCount(value, threads) || threads < 1 || threads > 64)
                    return std::string("--threads wants 1 to 64");
            } else
                return "unknown option " + name;
            return std::string();
        });
    if (help)
        return showUsage(kUsage, true);
    // The two empty() results are equal when both options are given or neither is, and both cases
    // are refused. If the parsing itself failed, its own message is shown instead.
    if (!read || out.empty() == checked.empty()) {
        std::fprintf(stderr, "dezzaro-strategy: %s\n",
                     read ? "give --out or --check" : error.c_str());
        return showUsage(kUsage, false);
    }
    // Exactly one path is set at this point, so an empty out means --check. The thread count
    // matters to compute only.
    return out.empty() ? check(checked) : compute(out, static_cast<int>(threads));
}
