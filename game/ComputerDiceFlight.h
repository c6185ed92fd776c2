#pragma once

#include "game/DiceState.h"
#include "physics/RigidBody.h"

// A computer player's throw made visible: the dice it laid out leave the
// felt, tumble and land where the throw put them, showing the faces drawn.
// Only the drawn poses move; the throw itself is already decided, so no
// random number is drawn here.
class ComputerDiceFlight {
  public:
    static constexpr float kRise = 0.06f;  // metres above the felt at the top
    static constexpr float kTumble = 9.0f; // radians turned on the way
    static constexpr float kStart = 0.05f; // metres towards the viewer it starts from

    // Starts a flight of durationMs ending in the bodies' present poses,
    // for the dice in play.
    void start(RigidBody* const (&bodies)[kDiceCount], const DiceState& dice, float durationMs);
    // Moves the flying dice frameMs on; they land exactly on their poses.
    void update(float frameMs, RigidBody* const (&bodies)[kDiceCount]);
    bool flying() const { return elapsedMs_ < durationMs_; }
    // Ends a flight under way with the dice on their poses.
    void land(RigidBody* const (&bodies)[kDiceCount]);

  private:
    void pose(RigidBody& body, int die, float t) const;

    Vector3 landedPosition_[kDiceCount];
    Quaternion landedOrientation_[kDiceCount];
    bool flies_[kDiceCount] = {};
    float elapsedMs_ = 0, durationMs_ = 0;
};
