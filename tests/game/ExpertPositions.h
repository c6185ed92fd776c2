#pragma once

#include "game/expert/ColumnTable.h"
#include "game/expert/ExpertPlayer.h"

#include <initializer_list>
#include <vector>

// Small positions for the expert's tests: one player, some categories of
// each column open, and tables solved for those categories only.
namespace expert_positions {

inline int bits(std::initializer_list<int> categories) {
    int mask = 0;
    for (int c : categories)
        mask |= 1 << c;
    return mask;
}

// One player's game of the given columns, only some categories of each
// left open (the others hold 0), after a throw.
struct Position {
    std::vector<int> types;
    std::vector<int> open;
    std::vector<int> coefficients;
    int faces[kDiceCount];
    int throwsLeft = 2;

    GameState state() const {
        GameState game;
        game.settings.playerCount = 1;
        game.settings.columnCount = static_cast<int>(types.size());
        game.currentPlayer = 0;
        newSheets(game);
        for (size_t c = 0; c < types.size(); ++c) {
            game.settings.columnTypes[c] = types[c];
            int* cells = game.players[0].sheet.cells[c];
            for (int k = 0; k < kCategoryCount; ++k)
                cells[k] = (open[c] >> k) & 1 ? -1 : 0;
            cells[CellCoef1] = cells[CellCoef2] = coefficients.empty() ? 1 : coefficients[c];
        }
        std::copy(faces, faces + kDiceCount, game.dice.face);
        game.throwsLeft = throwsLeft;
        game.phase = TurnPhase::Choose;
        return game;
    }
};

// The tables of every column type for these open categories only.
inline StrategyTables smallTables(int open) {
    StrategyTables tables;
    for (int type = 0; type < 5; ++type)
        tables.byType[type] = StoredColumnTable(solveColumn(type, open));
    return tables;
}

} // namespace expert_positions
