/*
 * Builds one-player games from a single random generator, so the order of the draws (fill count,
 * cells, faces) decides which positions a seed gives.
 */
#include "game/expert/SamplePositions.h"

#include <random>

std::vector<GameState> fiveColumnSamplePositions(int count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<GameState> positions;
    for (int n = 0; n < count; ++n) {
        GameState game;
        game.settings.playerCount = 1;
        game.settings.columnCount = 5;
        for (int c = 0; c < 5; ++c)
            game.settings.columnTypes[c] = c;
        game.currentPlayer = 0;
        game.throwsLeft = 2;
        game.phase = TurnPhase::Choose;
        newSheets(game);
        // Stays below kCategoryCount, so each column has at least one open cell.
        const int filled = static_cast<int>(random() % kCategoryCount);
        for (int c = 0; c < 5; ++c)
            for (int k = 0; k < filled; ++k) {
                // With filled 3, Downward takes categories 0, 1, 2 and Upward the last three,
                // backwards.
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
