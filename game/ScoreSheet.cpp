#include "game/ScoreSheet.h"

const char* cellKey(int cell) {
    static const char* const keys[kCellCount] = {
        "1",     "2",     "3",     "4",   "5",    "6",     "MINI", "MAXI", "FULL",
        "CARRE", "SUITE", "EIGHT", "YAM", "BON1", "COEF1", "TOT1", "TOT2", "COEF2"};
    return cell >= 0 && cell < kCellCount ? keys[cell] : "";
}

int categoryScore(const int faces[kDiceCount], int category) {
    int count[7] = {};
    int sum = 0;
    for (int i = 0; i < kDiceCount; ++i) {
        if (faces[i] >= 1 && faces[i] <= 6)
            ++count[faces[i]];
        sum += faces[i];
    }
    bool pair = false, three = false, four = false, five = false, allDistinct = true;
    for (int v = 1; v <= 6; ++v) {
        pair |= count[v] == 2;
        three |= count[v] == 3;
        four |= count[v] >= 4;
        five |= count[v] == 5;
        allDistinct &= count[v] <= 1;
    }
    if (category >= CellOnes && category <= CellSixes) {
        int face = category - CellOnes + 1;
        return face * count[face];
    }
    switch (category) {
    case CellMini:
        return sum >= 21 ? sum : 0;
    case CellMaxi:
        return sum >= 22 ? sum : 0;
    case CellFull:
        return (pair && three) || five ? sum + 20 : 0;
    case CellCarre:
        return four ? sum + 30 : 0;
    case CellSuite: // five distinct faces are a straight unless both 1 and 6 show
        return allDistinct && !(count[1] && count[6]) ? sum + 40 : 0;
    case CellEight:
        return sum <= 8 ? (20 - sum) * 5 : 0;
    case CellYam:
        return five ? sum + 60 : 0;
    default:
        return -1;
    }
}

int coefficientOfFace(int face) {
    return (face - 1) % 3 + 1;
}
