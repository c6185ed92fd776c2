/*
 * Times reading the strategy file, and one move choice or one hint per iteration over a prepared
 * set of positions. The two decision benchmarks pass their function to a common loop and share one
 * copy of the tables, read on first use. The load benchmark fills tables of its own, so each
 * iteration does the file work again.
 */
#include "game/expert/ColumnIndex.h"
#include "game/expert/ExpertHint.h"
#include "game/expert/SamplePositions.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const std::string kTablesPath = std::string(DEZZARO_BUILD_DIR) + "/data/strategy.bin";

const StrategyTables* shippedTables() {
    static StrategyTables tables;
    // A static initialiser runs once per process, so a failed read is remembered as well: later
    // calls return null without trying the file again.
    static bool read = [] {
        std::string error;
        return readStrategyFile(kTablesPath, tables, error);
    }();
    return read ? &tables : nullptr;
}

} // namespace

static void BM_LoadStrategyTables(benchmark::State& state) {
    StrategyTables tables;
    std::string error;
    for (auto _ : state)
        if (!readStrategyFile(kTablesPath, tables, error))
            state.SkipWithError(error.c_str());
    size_t bytes = 0;
    for (const StoredColumnTable& table : tables.byType)
        bytes += table.values.capacity() * sizeof(float);
    // Capacity is the memory held, which can exceed the values in use. 262144 floats of four bytes
    // count as 1.
    state.counters["table_MB"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(BM_LoadStrategyTables)->Unit(benchmark::kMillisecond);

// One call of choose per iteration, over positions of five columns in turn.
template <typename Choose> void onFiveColumnPositions(benchmark::State& state, Choose choose) {
    const StrategyTables* tables = shippedTables();
    if (!tables) {
        state.SkipWithError("no strategy tables in the build's data");
        return;
    }
    const std::vector<GameState> positions = fiveColumnSamplePositions(64, 1);
    size_t next = 0;
    for (auto _ : state) {
        ExpertMove move;
        benchmark::DoNotOptimize(choose(positions[next], *tables, move));
        next = (next + 1) % positions.size();
    }
}

static void BM_ExpertDecisionFiveColumns(benchmark::State& state) {
    onFiveColumnPositions(state, chooseExpertMove);
}
BENCHMARK(BM_ExpertDecisionFiveColumns)->Unit(benchmark::kMillisecond);

static void BM_HintFiveColumns(benchmark::State& state) {
    onFiveColumnPositions(state, expertHint);
}
BENCHMARK(BM_HintFiveColumns)->Unit(benchmark::kMillisecond);
