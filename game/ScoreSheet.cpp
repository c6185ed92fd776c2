/*
 * Scores five dice in the thirteen categories and names the cells of a column. scoreCategories
 * counts the faces once and derives every score from the counts and the sum; categoryScore runs it
 * and picks one.
 */
#include "game/ScoreSheet.h"

const char* cellKey(int cell) {
    static const char* const keys[kCellCount] = {
        "1",     "2",     "3",     "4",   "5",    "6",     "MINI", "MAXI", "FULL",
        "CARRE", "SUITE", "EIGHT", "YAM", "BON1", "COEF1", "TOT1", "TOT2", "COEF2"};
    return cell >= 0 && cell < kCellCount ? keys[cell] : "";
}

void scoreCategories(const int faces[kDiceCount], int (&scores)[kCategoryCount]) {
    int count[7] = {};
    int sum = 0;
    for (int i = 0; i < kDiceCount; ++i) {
        if (faces[i] >= 1 && faces[i] <= 6)
            ++count[faces[i]];
        sum += faces[i];
    }
    bool pair = false, three = false, four = false, five = false, allDistinct = true;
    for (int v = 1; v <= 6; ++v) {
        // Pair and three need exact counts, so that together they mean a full house; four also
        // accepts five equal dice.
        pair |= count[v] == 2;
        three |= count[v] == 3;
        four |= count[v] >= 4;
        five |= count[v] == 5;
        allDistinct &= count[v] <= 1;
    }
    for (int face = 1; face <= 6; ++face)
        scores[CellOnes + face - 1] = face * count[face];
    scores[CellMini] = sum >= 21 ? sum : 0;
    scores[CellMaxi] = sum >= 22 ? sum : 0;
    // 2 2 3 3 3 scores 13 + 20 = 33; five equal dice count as a full house too.
    scores[CellFull] = (pair && three) || five ? sum + 20 : 0;
    scores[CellCarre] = four ? sum + 30 : 0;
    // Five distinct faces are a straight unless both 1 and 6 show.
    scores[CellSuite] = allDistinct && !(count[1] && count[6]) ? sum + 40 : 0;
    // Lower sums score more: 8 gives 60, and five ones give 75.
    scores[CellEight] = sum <= 8 ? (20 - sum) * 5 : 0;
    scores[CellYam] = five ? sum + 60 : 0;
}

int categoryScore(const int faces[kDiceCount], int category) {
    if (category < 0 || category >= kCategoryCount)
        return -1;
    int scores[kCategoryCount];
    scoreCategories(faces, scores);
    return scores[category];
}

int coefficientOfFace(int face) {
    return (face - 1) % 3 + 1;
}
