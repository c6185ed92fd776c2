#pragma once

#include "game/DiceState.h"
#include "game/ScoreSheet.h"
#include "game/Settings.h"

// Where a turn stands: dice to throw (in the hand or rolling), a notice to
// acknowledge, cells to choose from, or the coefficients all drawn.
enum class TurnPhase { Throw, Notice, Choose, CoefficientsDone };

// The notices of a turn, as the choices of the notice element.
enum class Notice { DrawCoefficient = 0, Announce = 1, TurnOver = 2 };

// The whole state of a game as one value: the settings it is played with,
// the players and their sheets, the dice and where the current turn stands.
// A copy can be kept and put back, and two states compare equal exactly
// when every rule sees the same game.
struct GameState {
    Settings settings;
    Player players[kMaxPlayers];
    int currentPlayer = -1;
    int throwsLeft = 3;
    int announcedColumn = -1;
    int announcedCategory = -1;
    CandidateList candidates;
    DiceState dice;
    TurnPhase phase = TurnPhase::Throw;
    bool coefficientPhase = false; // each column's coefficient is still being drawn
    bool finished = false;
    bool cellChosen = false; // this turn's cell is filled, or none could be
    bool diceInHand = false;
    int turn = 0; // counts the turns started, so a change of turn can be seen

    Player& current() { return players[currentPlayer]; }
    const Player& current() const { return players[currentPlayer]; }
    // A computer or expert seat plays.
    bool machinePlaying() const {
        return !finished && currentPlayer >= 0 && players[currentPlayer].control != Human;
    }
    bool controlledBy(PlayerControl control) const {
        return !finished && currentPlayer >= 0 && players[currentPlayer].control == control;
    }
};

bool operator==(const GameState& a, const GameState& b);
inline bool operator!=(const GameState& a, const GameState& b) {
    return !(a == b);
}

// Empties and refills state.candidates for the current player and the dice
// just thrown, sorted best first.
void buildCandidates(GameState& state, const int faces[kDiceCount]);
// What filling a category of a column with these dice scores, its other
// cells being cells: the dry rule after the first throw and the MINI/MAXI
// pair rule applied.
int cellScore(const int* cells, int columnType, bool firstThrow, const int faces[kDiceCount],
              int category);
// The bonus an upper total (the faces' cells) earns.
int upperBonus(int upperTotal);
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
// Whether the candidate list holds that cell.
bool isOffered(const GameState& state, int column, int category);
