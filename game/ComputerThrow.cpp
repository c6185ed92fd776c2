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

// Most pairs are far apart or plainly too close; only those near the
// spacing need the square root, which decides exactly as before.
bool tooClose(float dx, float dz) {
    constexpr float kSpacingSquared = kMinSpacing * kMinSpacing;
    const float squared = dx * dx + dz * dz;
    if (squared > kSpacingSquared * 1.001f)
        return false;
    if (squared < kSpacingSquared * 0.999f)
        return true;
    return std::sqrt(squared) <= kMinSpacing;
}

bool clearOfEarlierDice(const DiceLayout& layout, int die) {
    const Vector3& p = layout.position[die];
    for (int other = 0; other < die; ++other)
        if (tooClose(p.x - layout.position[other].x, p.z - layout.position[other].z))
            return false;
    return true;
}

// A spot is drawn as one of 101 angles and one of 101 radii; the layout
// retries many spots a throw, so every spot is worked out once.
struct SpotTable {
    float x[101][101], z[101][101]; // [angle][radius]

    SpotTable() {
        for (int angle = 0; angle <= 100; ++angle) {
            float turn = float(angle) * 0.01f * kFullTurn;
            float cosine = std::cos(turn), sine = std::sin(turn);
            for (int step = 0; step <= 100; ++step) {
                float radius = float(step) * 0.01f * kSpreadRadius;
                x[angle][step] = radius * cosine;
                z[angle][step] = radius * sine;
            }
        }
    }
};

void layOnTable(DiceLayout& layout, int die, RandomSource& random) {
    static const SpotTable spots;
    Vector3& p = layout.position[die];
    p.y = kRestingHeight;
    do {
        int angle = random.next() % 101;
        int radius = random.next() % 101;
        p.x = spots.x[angle][radius];
        p.z = spots.z[angle][radius];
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
