#pragma once

#include "game/ComputerThrow.h"
#include "game/DiceThrow.h"

#include <memory>

// The dice on the table: the physics world, the five die bodies and the
// throw. Their faces are the game's: the throw follows the dice state of
// the game in play. Whoever shows or simulates dice uses one of these.
struct DiceTable {
    DiceTable();
    DiceTable(const DiceTable&) = delete;
    DiceTable& operator=(const DiceTable&) = delete;

    // Lays the dice where a computer's throw put them.
    void place(const DiceLayout& layout, const DiceState& rules) {
        placeComputerDice(dice, layout, rules);
    }

    std::unique_ptr<PhysicsWorld> world = std::make_unique<PhysicsWorld>();
    RigidBody bodies[kDiceCount];
    RigidBody* dice[kDiceCount] = {&bodies[0], &bodies[1], &bodies[2], &bodies[3], &bodies[4]};
    // Every die in play until a game's dice are followed.
    DiceState unfollowed;
    DiceThrow diceThrow{*world, dice, unfollowed};
};
