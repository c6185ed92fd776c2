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
// In a coefficient throw only die 1 takes part. Which dice are in play is
// the rules' to say: the throw follows a DiceState it does not write.
//
// The world advances in fixed steps of kStepMs whatever the frame time, so
// that a throw behaves the same at any frame rate: the frame time is
// gathered, as many whole steps as it holds are taken and the rest waits for
// the next frame. The dice are drawn from the latest step, not interpolated
// between the last two: each die's mesh carries its body and is drawn with
// the body's worldMatrix, the drawn state is never more than one step old,
// and at 60 frames a second steps and frames coincide.
class DiceThrow {
  public:
    // The frame length the world's constants were tuned for.
    static constexpr float kStepMs = 16;
    // A stalled frame (a window drag, a long hitch) takes at most this many
    // steps and drops the time beyond them instead of catching up for many
    // frames; it still covers frames of 200 ms in full.
    static constexpr int kMaxStepsPerFrame = 15;
    // The dice count as at rest only once every die thrown has stayed within
    // the rest limits this long: a die slowing at the top of a bounce or
    // rocking on an edge is not read.
    static constexpr float kRestSpanMs = 200;

    DiceThrow(PhysicsWorld& world, RigidBody* const (&dice)[kDiceCount], const DiceState& rules);

    // The dice state the throw follows from now on.
    void follow(const DiceState& rules) { rules_ = &rules; }

    void setSound(DiceSound* sound) { sound_ = sound; }

    // Rebuilds the world for a new throw with the dice back in the hand.
    void diceInHand(bool coefficientThrow);
    // Gravity takes the dice, which leave the hand with this horizontal
    // velocity (a flick; none for a click or a key).
    void releaseDice(Vector3 velocity = {});
    // One frame of frameMs milliseconds; a time that is negative or not
    // finite counts as none. Returns the number of fixed steps taken.
    int throwStep(float frameMs);
    // Until the dice have stayed at rest for kRestSpanMs of game time.
    bool diceMoving() const;
    // Whether every die thrown lies still with a face up at this instant.
    bool withinRestLimits() const;
    // The faces the dice show: each die in play that lies flat its face up,
    // the others (on an edge, out of play) the face the rules hold.
    void readFaces(int (&faces)[kDiceCount]) const;

  private:
    bool simulated(int die) const;
    int takeSteps(float frameMs);
    // One fixed step; returns whether a die in play bounced off the table.
    bool fixedStep();
    void spinInHand(int die);
    void keepOnTable();
    bool still(int die) const;
    void tipCockedDice();

    PhysicsWorld& world_;
    RigidBody* dice_[kDiceCount];
    const DiceState* rules_;
    DiceSound* sound_ = nullptr;
    bool coefficientThrow_ = false;
    float pendingMs_ = 0; // frame time not yet stepped
    int restSteps_ = 0;   // steps in a row the released dice spent within the rest limits
    int cockedSteps_[kDiceCount] = {}; // steps in a row each die lay still on an edge
};
