#pragma once

#include "game/DiceState.h"
#include "physics/PhysicsWorld.h"

// Told when a die bounces off the table; the game plays the dice sound
// when sound is on.
class DiceSound {
public:
    virtual ~DiceSound() = default;
    virtual void diceBounced() = 0;
};

// Gives a die body its box: half extent 0.005 on the unit axes, mass 1,
// restitution 1, upright.
void setUpDieBody(RigidBody& body);

// A human player's throw: the dice spin in the hand, fall once released,
// are kept on the table and damped, and their faces are read at rest.
// In a coefficient throw only die 1 takes part.
class DiceThrow {
public:
    DiceThrow(PhysicsWorld& world, RigidBody* const (&dice)[kDiceCount], DiceState& state);

    void setSound(DiceSound* sound) { sound_ = sound; }

    // Rebuilds the world for a new throw with the dice back in the hand.
    void diceInHand(bool coefficientThrow);
    void releaseDice();
    // One frame of frameMs milliseconds.
    void throwStep(float frameMs);
    bool diceMoving() const;
    // Sets the face of every die in play that lies flat; a die on an edge
    // keeps its previous face.
    void readFaces();

private:
    bool simulated(int die) const;
    void spinInHand(int die, float frameMs);
    void keepOnTable();

    PhysicsWorld& world_;
    RigidBody* dice_[kDiceCount];
    DiceState& state_;
    DiceSound* sound_ = nullptr;
    bool coefficientThrow_ = false;
};
