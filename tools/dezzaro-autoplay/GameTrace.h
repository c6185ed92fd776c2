#pragma once

#include "game/GameListener.h"

#include <cstdio>

// Writes what happens in the games as one JSON object per line: columns
// from 0, categories 0..12 in the order of the score sheet, dice in die
// order.
class GameTrace : public GameListener {
  public:
    explicit GameTrace(std::FILE* out) : out_(out) {}

    void gameStarted(int game, const Settings& settings);
    void diceThrown(const GameState& state, const DiceState& dice) override;
    void coefficientDrawn(const GameState& state, int column, int face) override;
    void cellFilled(const GameState& state, int column, int category) override;
    void diceHeld(const GameState& state, const DiceState& dice) override;
    void gameEnded(const GameState& state) override;

  private:
    void writeList(const int* values, int count);

    std::FILE* out_;
};
