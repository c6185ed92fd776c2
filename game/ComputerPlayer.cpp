/*
 * Decides a computer player's move after a throw: fill a cell now, or pick a target and hold dice
 * for it. decideAfterThrow first asks acceptedCandidate for a cell whose score is good enough, and
 * only if there is none does chooseTarget look for a cell worth throwing on for. Both take the
 * first candidate that passes, so the order of the candidate list sets the priority. The game
 * state is only read; holding works on a copy of the dice.
 */
#include "game/ComputerPlayer.h"

#include "game/DiceCounts.h"

#include <algorithm>
#include <iterator>

namespace {

bool incomplete(const GameState& game, int column) {
    return !game.players[game.currentPlayer].sheet.isComplete(column);
}

// True when every incomplete used column has one of the two types.
bool incompleteColumnsAre(const GameState& game, int type, int otherType) {
    for (int c = 0; c < game.settings.columnCount; ++c) {
        int t = game.settings.columnTypes[c];
        if (incomplete(game, c) && t != type && t != otherType)
            return false;
    }
    // Also true when no used column is incomplete.
    return true;
}

bool onlyDryLeft(const GameState& game) {
    return game.throwsLeft == 2 && incompleteColumnsAre(game, Dry, Dry);
}

// With no throw left a cell has to be filled, so even a score of 0 passes.
bool acceptable(const Candidate& candidate, bool noThrowLeft, bool onlyDry) {
    int category = candidate.category, score = candidate.score;
    if (noThrowLeft || onlyDry)
        return true;
    // This range test depends on the order of the category enumerators.
    if (category >= CellFull && category <= CellYam)
        return score > 0;
    if (category == CellMaxi)
        return score > 24;
    if (category == CellMini)
        return score == 22;
    // Integer division asks for at least three dice of the face, which is category + 1: for
    // category 3, a score of 12 gives 3 and passes, while 8 gives 2 and fails.
    return score / (category + 1) >= 3;
}

int announcedCandidates(const GameState& game) {
    int n = 0;
    for (int i = 0; i < game.candidates.count; ++i)
        n += game.settings.columnTypes[game.candidates.items[i].column] == Announced;
    return n;
}

// Four or five of a kind: none held and three alike, or every held die
// alike with three of that face.
bool kindWorthPlaying(const DiceState& dice, const DiceCounts& counts) {
    // 0 stands for no held die, as faces start at 1.
    int heldFace = 0;
    for (int die = 0; die < kDiceCount; ++die) {
        if (dice.inPlay[die])
            continue;
        if (heldFace != 0 && dice.face[die] != heldFace)
            return false;
        heldFace = dice.face[die];
    }
    if (heldFace == 0)
        return counts.count[counts.mostFrequentFace()] >= 3;
    // The counts cover held and free dice alike: two held fours and one free four make three.
    return counts.count[heldFace] >= 3;
}

bool fullWorthPlaying(const DiceState& dice, const DiceCounts& counts) {
    int groups = 0;
    // Counts the faces shown at least twice: 3 3 5 5 1 has two such groups, while five alike has
    // one and fails.
    for (int face = 1; face <= 6; ++face)
        groups += counts.count[face] >= 2;
    return groups == 2 && outOfPlayCount(dice) <= 2;
}

bool categoryTest(int category, const DiceState& dice, const DiceCounts& counts,
                  ColumnSituation situation, int announcedLeft) {
    // The fallback accepts a category whatever the dice show. With only announced columns open, it
    // waits for the last announced candidate, so the better-suited ones are tried first.
    bool fallback = situation == ColumnSituation::AllForced ||
                    (situation == ColumnSituation::AllAnnounced && announcedLeft == 1);
    switch (category) {
    case CellMini:
        return (counts.sum >= 20 && counts.sum <= 24) || fallback;
    case CellMaxi:
        return counts.sum >= 20 || fallback;
    case CellFull:
        return fullWorthPlaying(dice, counts) || fallback;
    case CellCarre:
    case CellYam:
        return kindWorthPlaying(dice, counts) || fallback;
    case CellSuite:
        return straightWorthPlaying(dice) || fallback;
    case CellEight:
        return counts.sum <= 10 || fallback;
    default:
        // In a mixed situation a pair of the face is enough; in the other two any number category
        // passes at once.
        return counts.count[category + 1] >= 2 || situation != ColumnSituation::Mixed ||
               announcedLeft == 1;
    }
}

} // namespace

ColumnSituation columnSituation(const GameState& game) {
    if (game.throwsLeft == 2 && incompleteColumnsAre(game, Announced, Announced))
        return ColumnSituation::AllAnnounced;
    if (incompleteColumnsAre(game, Downward, Upward))
        return ColumnSituation::AllForced;
    return ColumnSituation::Mixed;
}

int acceptedCandidate(const GameState& game) {
    bool noThrowLeft = game.throwsLeft == 0;
    bool onlyDry = onlyDryLeft(game);
    for (int i = 0; i < game.candidates.count; ++i)
        if (acceptable(game.candidates.items[i], noThrowLeft, onlyDry))
            return i;
    return -1;
}

Target chooseTarget(const GameState& game, const DiceState& dice) {
    // An announcement already made is binding, so the dice are not weighed again.
    if (game.announcedColumn != -1)
        return {game.announcedColumn, game.announcedCategory};
    DiceCounts counts(dice.face);
    ColumnSituation situation = columnSituation(game);
    int announcedLeft = announcedCandidates(game);
    for (int i = 0; i < game.candidates.count; ++i) {
        const Candidate& candidate = game.candidates.items[i];
        int type = game.settings.columnTypes[candidate.column];
        if (type == Dry)
            continue;
        if (categoryTest(candidate.category, dice, counts, situation, announcedLeft))
            return {candidate.column, candidate.category};
        // Counts down only after a rejection, so the number includes the candidate under test:
        // three announced candidates see 3, 2 and 1, and the last one triggers the fallback.
        if (type == Announced)
            --announcedLeft;
    }
    return {};
}

ComputerDecision decideAfterThrow(const GameState& game) {
    ComputerDecision decision;
    // Filling comes first; on that path the target, announcement and held dice of the decision
    // keep their initial values.
    int taken = acceptedCandidate(game);
    if (taken != -1) {
        const Candidate& cell = game.candidates.items[taken];
        decision.filled = true;
        decision.column = cell.column;
        decision.category = cell.category;
        return decision;
    }
    DiceState dice = game.dice;
    decision.target = chooseTarget(game, dice);
    const Target& target = decision.target;
    // The test for -1 must come first, since without a target there is no column type to look up.
    // An announcement made on an earlier throw gives true as well, because chooseTarget returns it
    // again.
    decision.announces =
        target.column != -1 && game.settings.columnTypes[target.column] == Announced;
    // Changes the held flags of the local copy only; the caller gets them through the decision.
    holdForCategory(target.category, dice);
    std::copy(std::begin(dice.held), std::end(dice.held), decision.held);
    return decision;
}
