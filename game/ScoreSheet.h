#pragma once

#include "game/Settings.h"

// Score sheets: five columns of thirteen categories and five derived cells.
// -1 marks an empty cell throughout.

constexpr int kCategoryCount = 13;
constexpr int kCellCount = 18;
constexpr int kMaxColumns = 5;
constexpr int kMaxPlayers = 6;
constexpr int kDiceCount = 5;

// The cells of a column: the thirteen categories, then the derived cells.
enum Cell {
    CellOnes = 0, // "1"; the faces 2..6 follow in order up to CellSixes
    CellSixes = 5,
    CellMini = 6,
    CellMaxi = 7,
    CellFull = 8,
    CellCarre = 9,   // four of a kind
    CellSuite = 10,  // straight
    CellEight = 11,  // a sum of 8 or less
    CellYam = 12,    // five of a kind
    CellBonus = 13,  // "BON1"
    CellCoef1 = 14,  // "COEF1"
    CellTotal1 = 15, // "TOT1"
    CellTotal2 = 16, // "TOT2"
    CellCoef2 = 17,  // "COEF2"
};

struct ScoreSheet {
    int cells[kMaxColumns][kCellCount];

    bool isComplete(int column) const {
        return cells[column][CellTotal1] != -1 && cells[column][CellTotal2] != -1;
    }
};

struct Player {
    PlayerControl control = Human;
    int grandTotal = -1;
    int photo = 0;
    ScoreSheet sheet{};
    char16_t name[64] = {};
    int hintsUsed = 0; // hints shown to this player in this game
};

struct Candidate {
    int column;
    int category;
    int score;
};

// The cells the current player may fill (or announce) after a throw, best
// first. Five columns of thirteen categories bound its size.
struct CandidateList {
    Candidate items[kMaxColumns * kCategoryCount];
    int count = 0;
};

// The word naming a cell in element names ("1".."6", "MINI", ..., "COEF2").
const char* cellKey(int cell);

// The points five dice score in a category; -1 for an index out of 0..12.
int categoryScore(const int faces[kDiceCount], int category);
// The points five dice score in each category at once.
void scoreCategories(const int faces[kDiceCount], int (&scores)[kCategoryCount]);

// The coefficient a single die's face draws: 1 or 4 -> 1, 2 or 5 -> 2, 3 or 6 -> 3.
int coefficientOfFace(int face);
