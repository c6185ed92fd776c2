/*
 * Turns thrown dice into the cells a player may fill, enters the chosen one and keeps the sheet's
 * sums in step. Throughout, -1 means an empty cell, so a 0 is a filled cell that earned nothing.
 * After a throw the candidate list is rebuilt from the column types and sorted; a commit scores
 * its cell afresh from the faces instead of taking the listed score, then recomputes the totals.
 * Both paths read throwsLeft to recognise the first throw, so it must not change between the throw
 * and the commit. Most functions act on the current player, whose index must be valid.
 */
#include "game/GameState.h"

namespace {

// The MINI of a column must stay strictly below its MAXI. The preview keeps
// an equal value, the commit does not.
int previewPairRule(const int* cells, int category, int score) {
    if (category == CellMini && cells[CellMaxi] != -1 && cells[CellMaxi] < score)
        return 0;
    if (category == CellMaxi && cells[CellMini] != -1 && cells[CellMini] > score)
        return 0;
    return score;
}

// Only the opposite cell is read, so the order of filling decides which one loses: with MINI at
// 18, a MAXI of 18 enters as 0, while 19 stands. A MAXI already at 0 forces any later MINI to 0.
int commitPairRule(const int* cells, int category, int score) {
    if (category == CellMini && cells[CellMaxi] != -1 && score >= cells[CellMaxi])
        return 0;
    if (category == CellMaxi && cells[CellMini] != -1 && score <= cells[CellMini])
        return 0;
    return score;
}

void addCandidate(GameState& state, const int (&scores)[kCategoryCount], int column, int category,
                  bool zeroScore) {
    const int* cells = state.current().sheet.cells[column];
    // A cell worth 0 is still listed, so that a player with nothing better can give one up.
    int score = zeroScore ? 0 : previewPairRule(cells, category, scores[category]);
    state.candidates.items[state.candidates.count++] = {column, category, score};
}

// Equal scores go to the lower category. With the same category too, neither ranks first, and the
// stable sort leaves the columns in the order they were added.
bool ranksBefore(const Candidate& a, const Candidate& b) {
    if (a.score != b.score)
        return a.score > b.score;
    return a.category < b.category;
}

// Insertion sort: stable, and the list is at most 65 entries.
void sortCandidates(CandidateList& list) {
    for (int i = 1; i < list.count; ++i) {
        Candidate item = list.items[i];
        int j = i;
        for (; j > 0 && ranksBefore(item, list.items[j - 1]); --j)
            list.items[j] = list.items[j - 1];
        list.items[j] = item;
    }
}

bool allSet(const int* cells, int first, int last) {
    for (int i = first; i <= last; ++i)
        if (cells[i] == -1)
            return false;
    return true;
}

int sumOf(const int* cells, int first, int last) {
    int sum = 0;
    for (int i = first; i <= last; ++i)
        sum += cells[i];
    return sum;
}

} // namespace

void buildCandidates(GameState& state, const int faces[kDiceCount]) {
    state.candidates.count = 0;
    int scores[kCategoryCount];
    scoreCategories(faces, scores);
    // An announcement binds the turn: its cell is the only candidate, whatever the other columns
    // hold.
    if (state.announcedColumn != -1) {
        addCandidate(state, scores, state.announcedColumn, state.announcedCategory, false);
    } else {
        const ScoreSheet& sheet = state.current().sheet;
        // throwsLeft starts at 3, so 2 means that one throw has been made.
        bool firstThrow = state.throwsLeft == 2;
        for (int c = 0; c < state.settings.columnCount; ++c) {
            if (sheet.isComplete(c))
                continue;
            const int* cells = sheet.cells[c];
            switch (state.settings.columnTypes[c]) {
            case Downward:
                // This column fills from CellOnes towards CellYam, so only its first empty cell is
                // offered. The empty CellYam also guarantees that the search below stops.
                if (cells[CellYam] == -1) {
                    int j = CellOnes;
                    while (cells[j] != -1)
                        ++j;
                    addCandidate(state, scores, c, j, false);
                }
                break;
            case Upward:
                // The mirror case: the search runs down from CellYam, and the empty CellOnes ends
                // it.
                if (cells[CellOnes] == -1) {
                    int j = CellYam;
                    while (cells[j] != -1)
                        --j;
                    addCandidate(state, scores, c, j, false);
                }
                break;
            case Announced:
                // Without an announcement this column offers cells after the first throw only;
                // later throws add none.
                if (!firstThrow)
                    break;
                [[fallthrough]];
            case Free:
            case Dry:
                for (int j = 0; j < kCategoryCount; ++j)
                    if (cells[j] == -1)
                        addCandidate(state, scores, c, j,
                                     state.settings.columnTypes[c] == Dry && !firstThrow);
                break;
            }
        }
    }
    sortCandidates(state.candidates);
}

int cellScore(const int* cells, int columnType, bool firstThrow, const int faces[kDiceCount],
              int category) {
    int value = columnType == Dry && !firstThrow ? 0 : categoryScore(faces, category);
    return commitPairRule(cells, category, value);
}

int upperBonus(int upperTotal) {
    // The steps do not add up: a total of 74 earns 60, not 30 + 60, and 59 earns nothing.
    return upperTotal >= 80 ? 90 : upperTotal >= 70 ? 60 : upperTotal >= 60 ? 30 : 0;
}

void commitCell(GameState& state, const int faces[kDiceCount], int column, int category) {
    int* cells = state.current().sheet.cells[column];
    cells[category] = cellScore(cells, state.settings.columnTypes[column], state.throwsLeft == 2,
                                faces, category);
    updateTotals(state);
}

void updateTotals(GameState& state) {
    Player& player = state.current();
    bool allComplete = true;
    int grandTotal = 0;
    for (int c = 0; c < state.settings.columnCount; ++c) {
        int* cells = player.sheet.cells[c];
        // A sum is written only once its whole block is filled; until then it stays -1 and the
        // bonus is left alone.
        if (allSet(cells, CellOnes, CellSixes))
            cells[CellTotal1] = sumOf(cells, CellOnes, CellSixes);
        if (allSet(cells, CellMini, CellYam))
            cells[CellTotal2] = sumOf(cells, CellMini, CellYam);
        int total1 = cells[CellTotal1];
        if (total1 != -1)
            cells[CellBonus] = upperBonus(total1);
        if (player.sheet.isComplete(c))
            grandTotal +=
                (cells[CellTotal1] + cells[CellTotal2] + cells[CellBonus]) * cells[CellCoef1];
        else
            allComplete = false;
    }
    if (allComplete)
        player.grandTotal = grandTotal;
}

void assignCoefficient(GameState& state, int firstDieFace) {
    ScoreSheet& sheet = state.current().sheet;
    for (int c = 0; c < state.settings.columnCount; ++c) {
        // Each call serves one column, the lowest still without a coefficient, and does nothing
        // once all have one.
        if (sheet.cells[c][CellCoef1] == -1) {
            int coefficient = coefficientOfFace(firstDieFace);
            sheet.cells[c][CellCoef1] = coefficient;
            sheet.cells[c][CellCoef2] = coefficient;
            return;
        }
    }
}

void newSheets(GameState& state) {
    for (int p = 0; p < kMaxPlayers; ++p) {
        Player& player = state.players[p];
        for (auto& column : player.sheet.cells)
            for (int& cell : column)
                cell = -1;
        player.grandTotal = -1;
        player.hintsUsed = 0;
        // With coefficients in play the cells stay -1, which is how assignCoefficient finds them.
        // Otherwise a 1 leaves the column sums unchanged when updateTotals multiplies by it.
        if (state.settings.useCoefficients || p >= state.settings.playerCount)
            continue;
        for (int c = 0; c < state.settings.columnCount; ++c)
            player.sheet.cells[c][CellCoef1] = player.sheet.cells[c][CellCoef2] = 1;
    }
}

// Answers from the list as last built, so it is only as current as the latest buildCandidates; a
// candidate worth 0 counts as offered.
bool isOffered(const GameState& state, int column, int category) {
    for (int i = 0; i < state.candidates.count; ++i)
        if (state.candidates.items[i].column == column &&
            state.candidates.items[i].category == category)
            return true;
    return false;
}
