#pragma once

#include "game/GameState.h"

// The line over the table telling a human what the next click does, as the
// choices of the notice element. The first three are the turn's notices in
// their order (Notice); the others follow.
enum class TurnPrompt {
    None = -1, // nothing to click: a computer plays, the dice roll, or no game
    DrawCoefficient = 0,
    AnnounceOrScore = 1,
    Score = 2, // no throw left, or none that could help
    ThrowDice = 3,
    ThrowDie = 4, // a coefficient's single die
    ReadDice = 5,
    KeepThrowOrScore = 6,
    ThrowOrScoreAnnounced = 7,
    EndTurn = 8,
    NothingToScore = 9,
    CoefficientsDrawn = 10,
    AnnounceScoreOrThrow = 11,
};
// The notice element's choices, one per prompt.
constexpr int kTurnPromptCount = 12;

// What the prompt depends on besides the game: the dice read on a click,
// the released dice at rest, and "Throw again" on offer.
struct PromptContext {
    bool readOnClick = false;
    bool diceAtRest = false;
    bool throwAgainOffered = false;
};

TurnPrompt promptFor(const GameState& state, const PromptContext& context);
