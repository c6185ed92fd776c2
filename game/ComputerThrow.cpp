#include "game/ComputerThrow.h"

#include "game/TableHeight.h"

#include <cmath>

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

// A spot is drawn as one of 101 angles and one of 101 radii, so the sines
// and cosines are taken once.
struct SpotAngles {
    float cosine[101], sine[101];

    SpotAngles() {
        for (int step = 0; step <= 100; ++step) {
            float angle = float(step) * 0.01f * kFullTurn;
            cosine[step] = std::cos(angle);
            sine[step] = std::sin(angle);
        }
    }
};

void layOnTable(DiceLayout& layout, int die, RandomSource& random) {
    static const SpotAngles angles;
    Vector3& p = layout.position[die];
    p.y = kRestingHeight;
    do {
        int angle = random.next() % 101;
        float radius = float(random.next() % 101) * 0.01f * kSpreadRadius;
        p.x = radius * angles.cosine[angle];
        p.z = radius * angles.sine[angle];
    } while (!clearOfEarlierDice(layout, die));
}

} // namespace

DiceLayout rollComputerDice(const DiceState& dice, RandomSource& random) {
    DiceLayout layout;
    for (int die = 0; die < kDiceCount; ++die)
        layOnTable(layout, die, random);
    for (int die = 0; die < kDiceCount; ++die)
        layout.face[die] = dice.inPlay[die] ? random.next() % 6 + 1 : dice.face[die];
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
