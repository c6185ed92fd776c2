/*
 * Animates dice from a raised tumble back to the poses they had when the flight began. start
 * records those poses, update moves the dice along by elapsed time, and land restores the recorded
 * poses exactly. Elapsed time below the duration is what marks a flight as under way.
 */
#include "game/ComputerDiceFlight.h"

#include <algorithm>
#include <cmath>

namespace {

// Hamilton product, in which order counts: with vectors rotated as q v q*, b turns first, then a.
Quaternion product(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
            a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

// Each die tumbles about an axis of its own, so they do not turn in step.
Vector3 tumbleAxis(int die) {
    static const Vector3 axes[kDiceCount] = {
        {1, 0.3f, 0.2f}, {0.2f, 0.4f, 1}, {-1, 0.2f, 0.6f}, {0.5f, -0.3f, -1}, {1, 1, -0.4f}};
    return axes[die];
}

} // namespace

// The bodies must be at rest in their final poses; during a flight, mid-air poses would be
// recorded as the landing ones. With a duration of 0 no flight begins and the dice stay put.
void ComputerDiceFlight::start(RigidBody* const (&bodies)[kDiceCount], const DiceState& dice,
                               float durationMs) {
    for (int die = 0; die < kDiceCount; ++die) {
        flies_[die] = dice.inPlay[die] != 0;
        landedPosition_[die] = bodies[die]->position;
        landedOrientation_[die] = bodies[die]->orientation;
    }
    elapsedMs_ = 0;
    durationMs_ = std::max(durationMs, 0.0f);
    update(0, bodies);
}

void ComputerDiceFlight::update(float frameMs, RigidBody* const (&bodies)[kDiceCount]) {
    if (!flying())
        return;
    // Kept in a local until the test below, because land does nothing once elapsedMs_ has reached
    // the duration.
    float elapsed = elapsedMs_ + std::max(frameMs, 0.0f);
    if (elapsed >= durationMs_) {
        land(bodies);
        return;
    }
    elapsedMs_ = elapsed;
    for (int die = 0; die < kDiceCount; ++die)
        if (flies_[die])
            pose(*bodies[die], die, elapsedMs_ / durationMs_);
}

void ComputerDiceFlight::land(RigidBody* const (&bodies)[kDiceCount]) {
    if (!flying())
        return;
    for (int die = 0; die < kDiceCount; ++die)
        if (flies_[die]) {
            bodies[die]->position = landedPosition_[die];
            bodies[die]->orientation = landedOrientation_[die];
        }
    elapsedMs_ = durationMs_;
}

// Up and down in a parabola, drifting in from the viewer's side, the
// tumble slowing to rest as the die lands.
void ComputerDiceFlight::pose(RigidBody& body, int die, float t) const {
    // Halfway, at t = 0.5, the die is 0.06 up, 0.025 off in x and has 2.25 of its 9 radians left
    // to turn.
    float left = 1 - t;
    body.position = landedPosition_[die];
    body.position.y += kRise * 4 * t * left;
    body.position.x += kStart * left;
    Quaternion tumble;
    tumble.fromAxisAngle(tumbleAxis(die), kTumble * left * left);
    body.orientation = product(tumble, landedOrientation_[die]);
    body.orientation.normalize();
}
