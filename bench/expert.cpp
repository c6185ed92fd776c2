#include "game/expert/ColumnIndex.h"
#include "game/expert/ExpertHint.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

const std::string kTablesPath = std::string(DEZZARO_BUILD_DIR) + "/data/strategy.bin";

const StrategyTables* shippedTables() {
    static StrategyTables tables;
    static bool read = [] {
        std::string error;
        return readStrategyFile(kTablesPath, tables, error);
    }();
    return read ? &tables : nullptr;
}

// Human turns after a first throw with five columns, one of each type, some
// cells of each already filled.
std::vector<GameState> fiveColumnPositions() {
    std::mt19937 random(1);
    std::vector<GameState> positions;
    for (int n = 0; n < 64; ++n) {
        GameState game;
        game.settings.playerCount = 1;
        game.settings.columnCount = 5;
        for (int c = 0; c < 5; ++c)
            game.settings.columnTypes[c] = c;
        game.currentPlayer = 0;
        game.throwsLeft = 2;
        game.phase = TurnPhase::Choose;
        newSheets(game);
        const int filled = static_cast<int>(random() % kCategoryCount);
        for (int c = 0; c < 5; ++c)
            for (int k = 0; k < filled; ++k) {
                int category = c == Upward     ? kCategoryCount - 1 - k
                               : c == Downward ? k
                                               : static_cast<int>(random() % kCategoryCount);
                game.players[0].sheet.cells[c][category] = 0;
            }
        for (int& face : game.dice.face)
            face = static_cast<int>(random() % 6) + 1;
        positions.push_back(game);
    }
    return positions;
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
    const std::vector<GameState> positions = fiveColumnPositions();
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
