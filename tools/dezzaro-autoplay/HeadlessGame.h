#pragma once

#include "game/ComputerTurn.h"

#include <cstdio>

// Far more steps than any game takes: a game that needs them is stuck.
constexpr long kMaxStepsPerGame = 100000;

// Plays the game on the model to its end, each step given the computer's
// whole pause; false when it does not end.
inline bool playToTheEnd(TurnModel& model, ComputerTurn& computer) {
    for (long step = 0; step < kMaxStepsPerGame && !model.state().finished; ++step)
        computer.update(model, ComputerTurn::kPause);
    return model.state().finished;
}

// Prints "game N:" and the grand total of each seat in play.
inline void printTotals(long game, const GameState& state) {
    std::printf("game %ld:", game);
    for (int p = 0; p < state.settings.playerCount; ++p)
        std::printf(" %d", state.players[p].grandTotal);
    std::printf("\n");
}
