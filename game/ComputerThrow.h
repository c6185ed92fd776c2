#pragma once

#include "game/DiceState.h"
#include "physics/RigidBody.h"

// The computer player's throw, with no simulation: every die is laid at a
// random free spot of the table, and each die in play gets a random face
// and is turned to show it. Dice out of play keep face and orientation.
void computerThrow(RigidBody* const (&bodies)[kDiceCount], DiceState& dice);
