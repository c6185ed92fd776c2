#pragma once

#include "game/ComputerThrow.h"
#include "game/DiceThrow.h"

#include <memory>

// The dice on the table: the physics world, the five die bodies, the state
// the throw reads and writes, and the throw itself. Whoever shows or
// simulates dice uses one of these.
struct DiceTable {
    DiceTable();
    DiceTable(const DiceTable&) = delete;
    DiceTable& operator=(const DiceTable&) = delete;

    // Lays the dice where a computer's throw put them.
    void place(const DiceLayout& layout) { placeComputerDice(dice, layout, state); }

    std::unique_ptr<PhysicsWorld> world = std::make_unique<PhysicsWorld>();
    RigidBody bodies[kDiceCount];
    RigidBody* dice[kDiceCount] = {&bodies[0], &bodies[1], &bodies[2], &bodies[3], &bodies[4]};
    DiceState state;
    DiceThrow diceThrow{*world, dice, state};
};
