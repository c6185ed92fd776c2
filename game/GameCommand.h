#pragma once

#include "game/ScoreSheet.h"

// Every change a game's state goes through, as plain data: what a human's
// input and a computer's decision ask of the turn model, with the outcome of
// every random draw (the faces of a throw) in its arguments, so that the
// same commands in the same order give the same game without any random
// generator.
enum class CommandKind {
    // A human's turn.
    Release,            // the dice leave the hand
    Read,               // the released dice came to rest showing faces
    Hold,               // die
    Free,               // die
    ThrowAgain,         // the dice not held go back in the hand
    Announce,           // column, category
    Fill,               // column, category (a computer's fill too)
    CloseNotice,        // go on after a notice
    PassTurn,           // after the turn's cell
    FinishCoefficients, // after the last coefficient
    Hint,               // a hint was shown to the player choosing
    // A computer's or expert's turn.
    Throw,           // faces where the computer's dice landed
    DrawCoefficient, // die 1 gives the next column its coefficient
    Keep,            // held flags of the five dice; column, category announced (or -1)
    NoCell,          // no cell can be filled after the last throw
    EndTurn,         // the turn passes after a pause
};

struct GameCommand {
    CommandKind kind = CommandKind::Release;
    // Faces of Read and Throw, held flags of Keep.
    int dice[kDiceCount] = {0, 0, 0, 0, 0};
    int die = -1;
    int column = -1;
    int category = -1;
};

bool operator==(const GameCommand& a, const GameCommand& b);
inline bool operator!=(const GameCommand& a, const GameCommand& b) {
    return !(a == b);
}

class TurnModel;

// Asks the model to play the command; false when it refused it, as it
// refuses the same input from a player.
bool applyCommand(TurnModel& model, const GameCommand& command);
