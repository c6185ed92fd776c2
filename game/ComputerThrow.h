#pragma once

#include "engine/math/Vector.h"
#include "game/DiceState.h"
#include "game/RandomSource.h"
#include "physics/RigidBody.h"

// Where a computer's throw lays the dice (metres, table space) and the faces
// they show.
struct DiceLayout {
    Vector3 position[kDiceCount];
    int face[kDiceCount] = {1, 1, 1, 1, 1};
};

// The computer player's throw, with no simulation: every die goes to a
// random free spot of the table, and each die in play gets a random face.
// Dice out of play keep their face.
DiceLayout rollComputerDice(const DiceState& dice, RandomSource& random = sharedRandom());

// Lays the bodies as the layout says, each die in play turned to show its
// face; dice out of play keep their orientation.
void placeComputerDice(RigidBody* const (&bodies)[kDiceCount], const DiceLayout& layout,
                       const DiceState& dice);

// Both at once: the faces go into dice.
void computerThrow(RigidBody* const (&bodies)[kDiceCount], DiceState& dice);
