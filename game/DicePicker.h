#pragma once

// Finds the die under the mouse for a human player who holds and frees dice.
class DicePicker {
  public:
    virtual ~DicePicker() = default;
    // A die in play on the table, or -1.
    virtual int pickTableDie(int x, int y) = 0;
    // A die held since the latest throw in the held-dice row, or -1.
    virtual int pickHeldDie(int x, int y) = 0;
};
