#include "game/ComputerPlayer.h"
#include "game/DiceCounts.h"

namespace {

void holdFaces(DiceState& dice, int low, int high) {
    for (int die = 0; die < kDiceCount; ++die)
        if (dice.face[die] >= low && dice.face[die] <= high)
            dice.held[die] = 1;
}

int firstOutOfPlay(const DiceState& dice, int from, int otherThanFace) {
    for (int die = from; die < kDiceCount; ++die)
        if (!dice.inPlay[die] && dice.face[die] != otherThanFace)
            return die;
    return -1;
}

// Keeps the two faces already set aside; with fewer than two, every pair.
void holdForFull(DiceState& dice, const DiceCounts& counts) {
    int w = firstOutOfPlay(dice, 0, 0);
    int v = w == -1 ? -1 : firstOutOfPlay(dice, w + 1, dice.face[w]);
    if (w != -1)
        dice.held[w] = 1;
    if (v != -1)
        dice.held[v] = 1;
    if (w != -1 && v != -1)
        return;
    for (int die = 0; die < kDiceCount; ++die)
        if (counts.count[dice.face[die]] >= 2)
            dice.held[die] = 1;
}

void holdForYam(DiceState& dice, const DiceCounts& counts) {
    int first = firstOutOfPlay(dice, 0, 0);
    int face = first == -1 ? counts.mostFrequentFace() : dice.face[first];
    holdFaces(dice, face, face);
}

// One die of each face is kept and the duplicates thrown again; the sixes
// go too when the low straight is nearer or a six was already set aside.
// The chained comparisons are kept as the game has always weighed them.
void holdForStraight(DiceState& dice, DiceCounts counts) {
    const int* n = counts.count;
    int x = ((((n[2] == n[3] + 1) == n[4] + 1) == n[5] + 1) == n[6] + 1);
    int y = ((((n[1] == n[2] + 1) == n[3] + 1) == n[4] + 1) == n[5] + 1);
    bool sixSetAside = false;
    for (int die = 0; die < kDiceCount; ++die)
        sixSetAside |= !dice.inPlay[die] && dice.face[die] == 6;
    int dropped = y > x || sixSetAside ? 6 : 0;
    for (int die = 0; die < kDiceCount; ++die) {
        int face = dice.face[die];
        if (n[face] > 1 || face == dropped) {
            if (dice.inPlay[die]) {
                dice.held[die] = 0;
                --counts.count[face];
            }
        } else if (n[face] == 1) {
            dice.held[die] = 1;
        }
    }
}

} // namespace

bool straightWorthPlaying(const DiceState& dice) {
    DiceCounts counts(dice.face);
    bool oneSeen = false, sixSeen = false;
    // Marks die `die`'s face; the walk below looks at the die with the
    // face's index, as the game always has.
    auto see = [&](int die) {
        if (die > 4)
            return;
        oneSeen |= dice.face[die] == 1;
        sixSeen |= dice.face[die] == 6;
    };
    int duplicates = 0;
    for (int j = 0; j < 6 && duplicates < 2; ++j) {
        duplicates = 0;
        if (counts.count[j + 1] >= 2) {
            for (int die = 0; die < kDiceCount; ++die)
                if (!dice.inPlay[die] && dice.face[die] == j + 1) {
                    ++duplicates;
                    see(j);
                }
        } else {
            see(j);
        }
    }
    int singles = 0;
    for (int face = 2; face <= 5; ++face)
        singles += counts.count[face] == 1;
    bool enough = singles + (counts.count[1] == 1) >= 3 || singles + (counts.count[6] == 1) >= 3;
    return enough && duplicates < 2 && !(oneSeen && sixSeen);
}

void holdForCategory(int category, DiceState& dice) {
    for (int& held : dice.held)
        held = 0;
    DiceCounts counts(dice.face);
    switch (category) {
    case -1:
        break;
    case CellMini:
        if (counts.sum < 21)
            holdFaces(dice, 4, 6);
        else if (counts.sum >= 24)
            holdFaces(dice, 1, 2);
        break;
    case CellMaxi:
        holdFaces(dice, 4, 6);
        break;
    case CellFull:
        holdForFull(dice, counts);
        break;
    case CellCarre: {
        int face = counts.mostFrequentFace();
        holdFaces(dice, face, face);
        break;
    }
    case CellYam:
        holdForYam(dice, counts);
        break;
    case CellSuite:
        holdForStraight(dice, counts);
        break;
    case CellEight:
        holdFaces(dice, 1, 2);
        break;
    default:
        holdFaces(dice, category + 1, category + 1);
        break;
    }
}
