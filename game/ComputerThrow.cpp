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

bool clearOfEarlierDice(const DiceLayout& layout, int die) {
    const Vector3& p = layout.position[die];
    for (int other = 0; other < die; ++other) {
        float dx = p.x - layout.position[other].x;
        float dz = p.z - layout.position[other].z;
        if (std::sqrt(dx * dx + dz * dz) <= kMinSpacing)
            return false;
    }
    return true;
}

void layOnTable(DiceLayout& layout, int die) {
    Vector3& p = layout.position[die];
    p.y = kRestingHeight;
    do {
        float angle = float(std::rand() % 101) * 0.01f * kFullTurn;
        float radius = float(std::rand() % 101) * 0.01f * kSpreadRadius;
        p.x = radius * std::cos(angle);
        p.z = radius * std::sin(angle);
    } while (!clearOfEarlierDice(layout, die));
}

} // namespace

DiceLayout rollComputerDice(const DiceState& dice) {
    DiceLayout layout;
    for (int die = 0; die < kDiceCount; ++die)
        layOnTable(layout, die);
    for (int die = 0; die < kDiceCount; ++die)
        layout.face[die] = dice.inPlay[die] ? std::rand() % 6 + 1 : dice.face[die];
    return layout;
}

void placeComputerDice(RigidBody* const (&bodies)[kDiceCount], const DiceLayout& layout,
                       const DiceState& dice) {
    for (int die = 0; die < kDiceCount; ++die) {
        bodies[die]->position = layout.position[die];
        if (!dice.inPlay[die])
            continue;
        const float* a = kFaceUpAngles[layout.face[die] - 1];
        bodies[die]->setOrientationAngles(a[0], a[1], a[2]);
    }
}

void computerThrow(RigidBody* const (&bodies)[kDiceCount], DiceState& dice) {
    DiceLayout layout = rollComputerDice(dice);
    placeComputerDice(bodies, layout, dice);
    for (int die = 0; die < kDiceCount; ++die)
        dice.face[die] = layout.face[die];
}
