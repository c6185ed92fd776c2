#pragma once

#include "game/DiceFlick.h"

// Finds the die under the mouse for a human player who holds and frees dice,
// and tells how the table lies on the screen for a flick.
class DicePicker {
  public:
    virtual ~DicePicker() = default;
    // A die in play on the table, or -1.
    virtual int pickTableDie(int x, int y) = 0;
    // A die held since the latest throw in the held-dice row, or -1.
    virtual int pickHeldDie(int x, int y) = 0;
    // The table's directions as the latest view showed them.
    virtual TableAxes tableAxes() const { return {}; }
};
