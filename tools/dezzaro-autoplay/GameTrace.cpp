/*
 * Writes a game's events to out_ as JSON lines: each event method prints one object, often in
 * several pieces, and ends it with a newline, while writeList supplies the arrays. The methods
 * only read the state they are given.
 */
#include "GameTrace.h"

void GameTrace::writeList(const int* values, int count) {
    std::fputc('[', out_);
    // The comma goes before each value but the first, so 3, 1, 5 gives [3,1,5] and a count of 0
    // gives [].
    for (int i = 0; i < count; ++i)
        std::fprintf(out_, i ? ",%d" : "%d", values[i]);
    std::fputc(']', out_);
}

void GameTrace::gameNumbered(int game, const Settings& settings) {
    std::fprintf(out_, "{\"event\":\"game\",\"game\":%d,\"players\":%d,\"types\":", game,
                 settings.playerCount);
    writeList(settings.columnTypes, settings.columnCount);
    std::fprintf(out_, ",\"coefficients\":%d}\n", settings.useCoefficients);
}

void GameTrace::facesRead(const GameState& state) {
    const DiceState& dice = state.dice;
    std::fprintf(out_, "{\"event\":\"throw\",\"player\":%d,\"throwsLeft\":%d,\"faces\":",
                 state.currentPlayer, state.throwsLeft);
    writeList(dice.face, kDiceCount);
    std::fputs(",\"inPlay\":", out_);
    writeList(dice.inPlay, kDiceCount);
    std::fputs("}\n", out_);
}

void GameTrace::coefficientChosen(const GameState& state, int column, int face) {
    // The coefficient is read back from the current player's sheet, so it must be stored there
    // before this call.
    std::fprintf(out_,
                 "{\"event\":\"coefficient\",\"player\":%d,\"column\":%d,\"face\":%d,"
                 "\"coefficient\":%d}\n",
                 state.currentPlayer, column, face,
                 state.players[state.currentPlayer].sheet.cells[column][CellCoef1]);
}

void GameTrace::cellFilled(const GameState& state, int column, int category) {
    std::fprintf(out_,
                 "{\"event\":\"fill\",\"player\":%d,\"column\":%d,\"category\":%d,\"value\":%d}\n",
                 state.currentPlayer, column, category,
                 state.players[state.currentPlayer].sheet.cells[column][category]);
}

void GameTrace::diceKept(const GameState& state) {
    const DiceState& dice = state.dice;
    std::fprintf(out_, "{\"event\":\"hold\",\"player\":%d,\"inPlay\":", state.currentPlayer);
    writeList(dice.inPlay, kDiceCount);
    // A column of -1 means nothing is announced, written as null in place of the [column,category]
    // pair.
    if (state.announcedColumn == -1)
        std::fputs(",\"announced\":null}\n", out_);
    else
        std::fprintf(out_, ",\"announced\":[%d,%d]}\n", state.announcedColumn,
                     state.announcedCategory);
}

void GameTrace::gameEnded(const GameState& state) {
    int totals[kMaxPlayers];
    // Only the first playerCount entries are set, and writeList reads just as many; playerCount
    // must not exceed kMaxPlayers.
    for (int p = 0; p < state.settings.playerCount; ++p)
        totals[p] = state.players[p].grandTotal;
    std::fputs("{\"event\":\"end\",\"totals\":", out_);
    writeList(totals, state.settings.playerCount);
    std::fputs("}\n", out_);
}
