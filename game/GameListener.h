#pragma once

#include "game/DiceState.h"
#include "game/GameState.h"

// Told what happens in a game as it happens: the application leaves the
// game screen at its end, and tools trace whole games.
class GameListener {
  public:
    virtual ~GameListener() = default;
    // After each throw of a computer player.
    virtual void diceThrown(const GameState&, const DiceState&) {}
    virtual void coefficientDrawn(const GameState&, int /*column*/, int /*face*/) {}
    virtual void cellFilled(const GameState&, int /*column*/, int /*category*/) {}
    // A computer player throws again with the dice in play.
    virtual void diceHeld(const GameState&, const DiceState&) {}
    virtual void gameEnded(const GameState&) {}
};

// Finds the die under the mouse for a human player who holds and frees dice.
class DicePicker {
  public:
    virtual ~DicePicker() = default;
    // A die in play on the table, or -1.
    virtual int pickTableDie(int x, int y) = 0;
    // A die held since the latest throw in the held-dice row, or -1.
    virtual int pickHeldDie(int x, int y) = 0;
};
