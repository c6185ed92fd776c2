// Equality of game states, member by member: the structs hold padding, so
// their bytes cannot be compared.
#include "game/GameState.h"

#include <algorithm>
#include <iterator>

namespace {

// The display mode, the dice reading choice and the computer speed are settings too, but take no
// part: two states that differ only there are equal.
bool sameSettings(const Settings& a, const Settings& b) {
    return a.screenWidth == b.screenWidth && a.screenHeight == b.screenHeight &&
           a.musicOn == b.musicOn && a.soundOn == b.soundOn && a.playerCount == b.playerCount &&
           a.useCoefficients == b.useCoefficients && a.columnCount == b.columnCount &&
           std::equal(std::begin(a.columnTypes), std::end(a.columnTypes),
                      std::begin(b.columnTypes)) &&
           std::equal(std::begin(a.control), std::end(a.control), std::begin(b.control));
}

// The cells are compared as one flat run from the first cell's address, so this relies on the
// sheet being a contiguous block of kMaxColumns * kCellCount cells.
bool samePlayer(const Player& a, const Player& b) {
    return a.control == b.control && a.grandTotal == b.grandTotal && a.photo == b.photo &&
           a.hintsUsed == b.hintsUsed &&
           std::equal(&a.sheet.cells[0][0], &a.sheet.cells[0][0] + kMaxColumns * kCellCount,
                      &b.sheet.cells[0][0]) &&
           std::equal(std::begin(a.name), std::end(a.name), std::begin(b.name));
}

// The counts are compared first, so both lists have the same length when the items are read. Items
// past the count are left out: with a count of 2, whatever remains in items[2] makes no
// difference. The order does count.
bool sameCandidates(const CandidateList& a, const CandidateList& b) {
    return a.count == b.count &&
           std::equal(
               a.items, a.items + a.count, b.items, [](const Candidate& x, const Candidate& y) {
                   return x.column == y.column && x.category == y.category && x.score == y.score;
               });
}

bool sameDice(const DiceState& a, const DiceState& b) {
    return std::equal(std::begin(a.face), std::end(a.face), std::begin(b.face)) &&
           std::equal(std::begin(a.held), std::end(a.held), std::begin(b.held)) &&
           std::equal(std::begin(a.inPlay), std::end(a.inPlay), std::begin(b.inPlay));
}

} // namespace

// Every player slot is compared, also those past playerCount, so leftovers in an unused seat make
// two states differ. A member added to GameState counts only once it is added here.
bool operator==(const GameState& a, const GameState& b) {
    return sameSettings(a.settings, b.settings) &&
           std::equal(std::begin(a.players), std::end(a.players), std::begin(b.players),
                      samePlayer) &&
           a.currentPlayer == b.currentPlayer && a.throwsLeft == b.throwsLeft &&
           a.announcedColumn == b.announcedColumn && a.announcedCategory == b.announcedCategory &&
           sameCandidates(a.candidates, b.candidates) && sameDice(a.dice, b.dice) &&
           a.phase == b.phase && a.coefficientPhase == b.coefficientPhase &&
           a.finished == b.finished && a.cellChosen == b.cellChosen &&
           a.diceInHand == b.diceInHand && a.turn == b.turn;
}
