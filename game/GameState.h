#pragma once

#include "game/ScoreSheet.h"
#include "game/Settings.h"

// The state of a game: the settings it is played with, the players and
// their sheets, and the current turn.
struct GameState {
    Settings settings;
    Player players[kMaxPlayers];
    int currentPlayer = -1;
    int throwsLeft = 3;
    int announcedColumn = -1;
    int announcedCategory = -1;
    CandidateList candidates;

    Player& current() { return players[currentPlayer]; }
};

// Empties and refills state.candidates for the current player and the dice
// just thrown, sorted best first.
void buildCandidates(GameState& state, const int faces[kDiceCount]);
// Enters the dice's value in a cell of the current player, then updateTotals.
void commitCell(GameState& state, const int faces[kDiceCount], int column, int category);
// Recomputes totals and bonus of the current player and, once every column
// is complete, the grand total.
void updateTotals(GameState& state);
// Gives the current player's first column without a coefficient the
// coefficient of die 1's face.
void assignCoefficient(GameState& state, int firstDieFace);
// Empties every sheet at the start of a game.
void newSheets(GameState& state);
