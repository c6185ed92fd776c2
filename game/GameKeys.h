#pragma once

#include "game/GameState.h"

// What a key means on the game screen, apart from Escape and U, which the
// application keeps for the pause and the undo.
enum class GameKey {
    None,
    Die,      // 1..5: hold or free the die with that number
    Go,       // Space: release the dice, read them, throw again or go on
    Enter,    // fills the cell under the cursor, else as Go
    Announce, // A: announces the cell under the cursor
    Left,
    Right,
    Up,
    Down,
};

struct GameKeyPress {
    GameKey key = GameKey::None;
    int dieNumber = 0; // 1..5 for GameKey::Die
};

// An SDL key symbol as the game screen reads it.
GameKeyPress gameKeyOf(int keySymbol);

// The cell the keyboard cursor stands on; column -1 when it is hidden.
struct CellCursor {
    int column = -1;
    int category = -1;

    bool shown() const { return column != -1; }
    bool operator==(const CellCursor& o) const {
        return column == o.column && category == o.category;
    }
};

// The cursor moved by an arrow key over the cells on offer. A hidden cursor
// comes onto the best cell; up and down keep to the column, left and right
// go to the nearest column with an offer, to its cell nearest in the sheet.
// With nothing on offer the cursor is hidden.
CellCursor moveCellCursor(const CandidateList& offer, CellCursor cursor, GameKey arrow);

// The dice the number keys name, in the order they lie from left to right
// (x grows to the right of the top view): order[n - 1] is the die of number
// n; the dice out of play get none. Returns how many dice are numbered.
int diceLeftToRight(const DiceState& dice, const float (&x)[kDiceCount], int (&order)[kDiceCount]);
