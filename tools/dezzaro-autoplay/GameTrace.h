#pragma once

#include "game/TurnEvents.h"

#include <cstdio>

// Writes what happens in the games as one JSON object per line: columns
// from 0, categories 0..12 in the order of the score sheet, dice in die
// order.
class GameTrace : public TurnEvents {
  public:
    explicit GameTrace(std::FILE* out) : out_(out) {}

    void gameNumbered(int game, const Settings& settings);
    void facesRead(const GameState& state) override;
    void coefficientChosen(const GameState& state, int column, int face) override;
    void cellFilled(const GameState& state, int column, int category) override;
    void diceKept(const GameState& state) override;
    void gameEnded(const GameState& state) override;

  private:
    void writeList(const int* values, int count);

    std::FILE* out_;
};
