/*
 * Carries the dice from the hand to readable faces through the physics world. diceInHand comes
 * first: it places the bodies and turns gravity off, and zero gravity is what marks the dice as
 * still in the hand. throwStep then runs fixed steps that spin them. Once releaseDice turns
 * gravity on, the same steps slow the dice, turn them back at the wall, tip cocked ones and count
 * how long all have rested. diceMoving judges by that count, and readFaces takes the faces from
 * the orientations.
 */
#include "game/DiceThrow.h"

#include "game/TableHeight.h"

#include <cmath>
#include <cstdlib>

namespace {

const Vector3 kHandPositions[kDiceCount] = {{0, 0.1f, 0},
                                            {-0.05f, 0.1f, 0.05f},
                                            {-0.05f, 0.1f, -0.05f},
                                            {0.05f, 0.1f, -0.05f},
                                            {0.05f, 0.1f, 0.05f}};
constexpr float kThrowGravity = -9.8f;
constexpr float kWorldTimePerMs = 0.0002f;
constexpr float kSpinJitter = 0.005f;
// Compared with x * x + z * z, so the wall stands about 0.095 from the centre.
constexpr float kWallRadiusSquared = 0.009f;
constexpr float kHorizontalDamping = 0.98f;
constexpr float kFirstDieSpinDamping = 0.9f;
constexpr float kBounceSpeed = 0.05f;
constexpr float kRestSpeed = 0.05f;
constexpr float kRestSpin = 15.0f;
constexpr float kRestHeight = 0.05f;
// Cosine of the tilt allowed, about 37 degrees. Two axes can't both pass, since 0.8 squared twice
// is more than 1, so faceUp may test them in any order.
constexpr float kFlat = 0.8f;
// A die lying still on an edge or a corner this long is tipped over, so
// that every throw ends with a face up to read.
constexpr int kCockedStepsBeforeNudge = 45;
constexpr float kNudgeSpeed = 0.3f;
constexpr float kNudgeSpin = 20.0f;

// A turn drawn evenly from all turns (three uniform draws, Shoemake's way):
// each throw starts from an orientation that owes nothing to the last one
// or to the way the dice are flung.
Quaternion randomTurn() {
    auto uniform = [] { return float(std::rand()) / float(RAND_MAX); };
    const float fullTurn = 360 * kDegreesToRadians;
    float u1 = uniform(), u2 = uniform() * fullTurn, u3 = uniform() * fullTurn;
    // The squares of a and b add up to 1, which gives the quaternion unit length without
    // normalizing.
    float a = std::sqrt(1 - u1), b = std::sqrt(u1);
    return {a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)};
}

float spinJitter() {
    return float(std::rand() % 11 - 5) * kSpinJitter;
}

// Face shown on top when the body axis points up or down, or 0 when no axis
// is near the vertical. Axis k's world-up component is row k, column 1.
int faceUp(const Matrix4& rotation) {
    static const int upFace[3] = {3, 1, 5};
    static const int downFace[3] = {4, 6, 2};
    for (int axis = 0; axis < 3; ++axis) {
        float up = rotation.m[axis][1];
        if (up > kFlat)
            return upFace[axis];
        if (up < -kFlat)
            return downFace[axis];
    }
    return 0;
}

} // namespace

void setUpDieBody(RigidBody& body) {
    body = RigidBody{};
    body.makeBox();
    body.setBoxAxis(1, kDieHalfExtent, 1, 0, 0);
    body.setBoxAxis(2, kDieHalfExtent, 0, 1, 0);
    body.setBoxAxis(3, kDieHalfExtent, 0, 0, 1);
    body.setMass(1.0f);
    body.setRestitution(1.0f);
    body.orientation.identity();
}

// Keeps pointers to the bodies and the rules: both must outlive this object, and a change to held
// or inPlay counts from the next step.
DiceThrow::DiceThrow(PhysicsWorld& world, RigidBody* const (&dice)[kDiceCount],
                     const DiceState& rules)
    : world_(world), rules_(&rules) {
    for (int die = 0; die < kDiceCount; ++die)
        dice_[die] = dice[die];
}

bool DiceThrow::simulated(int die) const {
    return rules_->inPlay[die] && (die == 0 || !coefficientThrow_);
}

void DiceThrow::diceInHand(bool coefficientThrow) {
    coefficientThrow_ = coefficientThrow;
    pendingMs_ = 0;
    restSteps_ = 0;
    for (int& steps : cockedSteps_)
        steps = 0;
    world_.setGravity(0);
    for (int die = 0; die < kDiceCount; ++die) {
        RigidBody& body = *dice_[die];
        body.resetMotion();
        body.position = kHandPositions[die];
        body.velocity = {};
        body.asleep = false;
        body.restCounter = 1;
    }
    world_.removePlanes();
    world_.removeAll();
    world_.addPlane(0, 1, 0, -kFeltHeight, 0.5f, 0.7f);
    for (int die = 0; die < kDiceCount; ++die) {
        // Every die was placed above, but only the simulated ones get a fresh turn and join the
        // world; the others keep their orientation.
        if (!simulated(die))
            continue;
        dice_[die]->orientation = randomTurn();
        world_.addBody(*dice_[die]);
    }
    world_.setGravity(0);
    world_.setSubSteps(3);
    world_.setPairSeparation(true);
    world_.setRestSteps(1);
    world_.resetBodies();
}

void DiceThrow::releaseDice(Vector3 velocity) {
    // Gravity also switches fixedStep from spinning the dice to keeping them on the table.
    world_.setGravity(kThrowGravity);
    for (int die = 0; die < kDiceCount; ++die)
        if (simulated(die))
            dice_[die]->velocity = {velocity.x, 0, velocity.z};
}

// The spin axis wanders a little every step; from rest the first step
// picks a random horizontal axis.
void DiceThrow::spinInHand(int die) {
    Vector3 w = normalized(dice_[die]->angularVelocity);
    w.x += spinJitter();
    w.z += spinJitter();
    w.normalize();
    dice_[die]->angularVelocity = w * (2 * kStepMs);
}

// An invisible circular wall turns back dice rolling off the table.
void DiceThrow::keepOnTable() {
    for (int die = 0; die < kDiceCount; ++die) {
        if (!rules_->inPlay[die])
            continue;
        RigidBody& body = *dice_[die];
        Vector3 p = body.position;
        if (p.x * p.x + p.z * p.z > kWallRadiusSquared) {
            // Only outward motion is reversed. At x = 0.1 a speed of 0.3 becomes -0.3, and if the
            // die is still outside at the next step it is left alone instead of being sent out
            // again.
            if (p.x * body.velocity.x > 0)
                body.velocity.x = -body.velocity.x;
            if (p.z * body.velocity.z > 0)
                body.velocity.z = -body.velocity.z;
        }
    }
    if (rules_->inPlay[0])
        dice_[0]->angularVelocity *= kFirstDieSpinDamping;
    for (RigidBody* body : dice_) {
        body->velocity.x *= kHorizontalDamping;
        body->velocity.z *= kHorizontalDamping;
    }
}

int DiceThrow::takeSteps(float frameMs) {
    if (std::isfinite(frameMs) && frameMs > 0)
        pendingMs_ += frameMs;
    int steps = int(pendingMs_ / kStepMs);
    // After a long stall the time beyond the cap is dropped, not caught up in later frames.
    // Otherwise the part of a step left over is kept for the next frame.
    if (steps > kMaxStepsPerFrame) {
        steps = kMaxStepsPerFrame;
        pendingMs_ = kMaxStepsPerFrame * kStepMs;
    }
    pendingMs_ -= float(steps) * kStepMs;
    return steps;
}

bool DiceThrow::fixedStep() {
    if (world_.gravity == 0) {
        for (int die = 0; die < kDiceCount; ++die)
            if (!rules_->held[die] && (die == 0 || (!coefficientThrow_ && rules_->inPlay[die])))
                spinInHand(die);
    } else {
        keepOnTable();
    }
    // A bounce is a fall before the step and a clear rise after it: -0.5 to 0.3 counts, -0.5 to
    // 0.02 does not.
    float fallSpeed[kDiceCount];
    for (int die = 0; die < kDiceCount; ++die)
        fallSpeed[die] = dice_[die]->velocity.y;
    world_.setFrameTime(kStepMs * kWorldTimePerMs);
    world_.step();
    for (int die = 0; die < kDiceCount; ++die)
        if (rules_->inPlay[die] && fallSpeed[die] < 0 && dice_[die]->velocity.y > kBounceSpeed)
            return true;
    return false;
}

int DiceThrow::throwStep(float frameMs) {
    int steps = takeSteps(frameMs);
    bool bounced = false;
    for (int step = 0; step < steps; ++step) {
        // fixedStep stands first because || would skip it, and the step with it, once a bounce had
        // been seen.
        bounced = fixedStep() || bounced;
        bool released = world_.gravity != 0;
        if (released)
            tipCockedDice();
        // One step outside the limits starts the count again, and dice in the hand never count as
        // resting.
        restSteps_ = released && withinRestLimits() ? restSteps_ + 1 : 0;
    }
    // Bounces within one frame would sound at the same moment: one sound.
    if (bounced && sound_)
        sound_->diceBounced();
    return steps;
}

// Height is tested too, because a die at the top of a bounce can be slow for a moment.
bool DiceThrow::still(int die) const {
    const RigidBody& body = *dice_[die];
    return body.velocity.length() <= kRestSpeed && body.angularVelocity.length() <= kRestSpin &&
           body.position.y <= kRestHeight;
}

bool DiceThrow::withinRestLimits() const {
    for (int die = 0; die < kDiceCount; ++die)
        if (simulated(die) && (!still(die) || faceUp(dice_[die]->rotationMatrix()) == 0))
            return false;
    return true;
}

void DiceThrow::tipCockedDice() {
    for (int die = 0; die < kDiceCount; ++die) {
        bool cocked = simulated(die) && still(die) && faceUp(dice_[die]->rotationMatrix()) == 0;
        cockedSteps_[die] = cocked ? cockedSteps_[die] + 1 : 0;
        if (cockedSteps_[die] < kCockedStepsBeforeNudge)
            continue;
        // Either push breaks the limits in still: 0.3 against 0.05 for speed, about 28 against 15
        // for spin.
        dice_[die]->velocity.y = kNudgeSpeed;
        dice_[die]->angularVelocity = {kNudgeSpin, 0, kNudgeSpin};
        cockedSteps_[die] = 0;
    }
}

bool DiceThrow::diceMoving() const {
    return float(restSteps_) * kStepMs < kRestSpanMs;
}

void DiceThrow::readFaces(int (&faces)[kDiceCount]) const {
    for (int die = 0; die < kDiceCount; ++die) {
        // The rules' face stands for a die out of play or one with no face clearly up.
        faces[die] = rules_->face[die];
        if (!rules_->inPlay[die])
            continue;
        int face = faceUp(dice_[die]->rotationMatrix());
        if (face != 0)
            faces[die] = face;
    }
}
