#include "game/ComputerThrow.h"

#include "game/TableHeight.h"

#include <cmath>
#include <cstdlib>

namespace {

// The computer's dice are laid down at rest on the felt.
constexpr float kRestingHeight = kFeltHeight + kDieHalfExtent;
constexpr float kSpreadRadius = 0.09f;
constexpr float kMinSpacing = 0.05f;
constexpr float kFullTurn = 6.2832f;

// Angles that bring faces 1..6 up (degrees, about x, y, z).
const float kFaceUpAngles[6][3] = {{0, 0, 0},  {-90, 0, 0}, {0, 0, -90},
                                   {0, 0, 90}, {90, 0, 0},  {180, 0, 0}};

bool clearOfEarlierDice(RigidBody* const (&bodies)[kDiceCount], int die) {
    const Vector3& p = bodies[die]->position;
    for (int other = 0; other < die; ++other) {
        float dx = p.x - bodies[other]->position.x;
        float dz = p.z - bodies[other]->position.z;
        if (std::sqrt(dx * dx + dz * dz) <= kMinSpacing)
            return false;
    }
    return true;
}

void layOnTable(RigidBody* const (&bodies)[kDiceCount], int die) {
    Vector3& p = bodies[die]->position;
    p.y = kRestingHeight;
    do {
        float angle = float(std::rand() % 101) * 0.01f * kFullTurn;
        float radius = float(std::rand() % 101) * 0.01f * kSpreadRadius;
        p.x = radius * std::cos(angle);
        p.z = radius * std::sin(angle);
    } while (!clearOfEarlierDice(bodies, die));
}

} // namespace

void computerThrow(RigidBody* const (&bodies)[kDiceCount], DiceState& dice) {
    for (int die = 0; die < kDiceCount; ++die)
        layOnTable(bodies, die);
    for (int die = 0; die < kDiceCount; ++die) {
        if (!dice.inPlay[die])
            continue;
        int face = std::rand() % 6 + 1;
        dice.face[die] = face;
        const float* a = kFaceUpAngles[face - 1];
        bodies[die]->setOrientationAngles(a[0], a[1], a[2]);
    }
}
