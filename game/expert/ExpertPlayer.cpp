/*
 * Picks the expert's move by measuring each way to go on as a gain over what the position is worth
 * now. TurnPlanner first values the columns, then turns the cells that may end the turn into gains
 * by stage and throw slot, lets TurnSolver work out the throws still to come, and keeps the better
 * of filling now and setting dice aside. positionWorth must run first, since the gains are
 * differences from the column values it stores. decideAsExpert turns the result into a
 * ComputerDecision or hands over to decideAfterThrow.
 */
#include "game/expert/ExpertPlayer.h"

#include "game/expert/ColumnIndex.h"
#include "game/expert/TurnSolver.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

const DiceMultisets& sets() {
    return DiceMultisets::get();
}

// Bit d of chosen picks die d: faces 3 3 5 1 6 with chosen 0b00101 give the keep {3, 5}. The faces
// index count, so they must already be known to lie in 1..6.
int keepOfDice(const int (&faces)[kDiceCount], int chosen) {
    int count[7] = {};
    for (int die = 0; die < kDiceCount; ++die)
        if ((chosen >> die) & 1)
            ++count[faces[die]];
    return sets().keepOf(count);
}

// What each throw scores in each category before the column's own rules
// (the dry rule, the MINI/MAXI pair): those rules see only this score.
struct RawScores {
    int score[DiceMultisets::kThrows][kCategoryCount];
    RawScores() {
        for (int t = 0; t < DiceMultisets::kThrows; ++t) {
            int faces[kDiceCount];
            sets().facesOf(t, faces);
            scoreCategories(faces, score[t]);
        }
    }
};

const RawScores& rawScores() {
    // Built on the first call and shared by all planners after that.
    static const RawScores scores;
    return scores;
}

// A cell the turn may end on, and what filling it after each throw adds
// to the position's worth.
struct Ending {
    int column, category;
    // Indexed by stage (0 after the first throw), then throw slot; kNoFill marks a throw that may
    // not be filled.
    double gain[3][DiceMultisets::kThrows];
};

class TurnPlanner {
  public:
    TurnPlanner(const GameState& game, const StrategyTables& tables)
        : game_(game), tables_(tables), sheet_(game.current().sheet) {}

    bool plan(ExpertMove& move) {
        if (!positionWorth())
            return false;
        int stage = 2 - game_.throwsLeft; // 0 after the first throw
        if (stage < 0 || stage > 2)
            return false;
        for (int die = 0; die < kDiceCount; ++die) {
            faces_[die] = game_.dice.face[die];
            if (faces_[die] < 1 || faces_[die] > 6)
                return false;
            // Dice out of play cannot be thrown again, so their bits must be in every keep
            // considered later.
            if (!game_.dice.inPlay[die])
                setAside_ |= 1 << die;
        }
        throwSlot_ = sets().throwSlot(keepOfDice(faces_, 0x1F));
        // Once a cell is announced it is the only one the turn can end on, so no other ending
        // competes.
        if (game_.announcedColumn != -1) {
            std::vector<Ending> announced;
            if (!addEnding(game_.announcedColumn, game_.announcedCategory, true, announced))
                return false;
            consider(announced, stage, game_.announcedColumn, game_.announcedCategory, move);
        } else {
            std::vector<Ending> free;
            for (int c = 0; c < game_.settings.columnCount; ++c)
                if (!addColumn(c, free))
                    return false;
            consider(free, stage, -1, -1, move);
            // An announcement can only be made after the first throw. It shares best_ with the
            // free endings above, so it replaces the move only when it gains more.
            if (stage == 0)
                considerAnnouncements(move);
        }
        // best_ is a gain, often negative: with worth_ 1200 and best_ -4 the expected total is
        // 1196.
        move.expectedTotal = best_ + worth_;
        return best_ > TurnSolver::kNoFill;
    }

  private:
    int coefficient(int column) const {
        // A coefficient of zero or less counts as 1, so the column still weighs in the sum.
        int coefficient = sheet_.cells[column][CellCoef1];
        return coefficient > 0 ? coefficient : 1;
    }

    // Points scored so far and the tables' worth of what is to come.
    bool positionWorth() {
        worth_ = 0;
        for (int c = 0; c < game_.settings.columnCount; ++c) {
            const int* cells = sheet_.cells[c];
            int type = game_.settings.columnTypes[c];
            // Checked for every column here, so that addEnding can index byType without a check of
            // its own.
            if (type < 0 || type > 4)
                return false;
            ColumnState state = ColumnState::of(sheet_.cells[c]);
            columnValue_[c] = tables_.byType[type].valueOf(state);
            // NaN is how a table says it does not know the state; one such column makes the whole
            // position unknown.
            if (std::isnan(columnValue_[c]))
                return false;
            double scored = state.upperComplete() ? upperBonus(state.upperTotal) : 0;
            for (int k = 0; k < kCategoryCount; ++k)
                scored += cells[k] == -1 ? 0 : cells[k];
            worth_ += coefficient(c) * (scored + columnValue_[c]);
        }
        return true;
    }

    bool addEnding(int column, int category, bool anyThrow, std::vector<Ending>& endings) {
        const int* cells = sheet_.cells[column];
        int type = game_.settings.columnTypes[column];
        // An empty cell holds -1; a cell filled with 0 is taken.
        if (cells[category] != -1)
            return false;
        ColumnState state = ColumnState::of(sheet_.cells[column]);
        const StoredColumnTable& table = tables_.byType[type];
        Ending ending{column, category, {}};
        // The column's rules give one score to each raw score: each is
        // worked out once, not once a throw.
        double gainOfScore[2][128];
        int scoreOfRaw[2][128];
        for (int first = 0; first < 2; ++first)
            for (int raw = 0; raw < 128; ++raw) {
                gainOfScore[first][raw] = NAN;
                scoreOfRaw[first][raw] = -1;
            }
        for (int t = 0; t < DiceMultisets::kThrows; ++t) {
            const int raw = rawScores().score[t][category];
            for (int stage = 0; stage < 3; ++stage) {
                if (!anyThrow && type == Announced) {
                    ending.gain[stage][t] = TurnSolver::kNoFill;
                    continue;
                }
                bool first = stage == 0;
                int& score = scoreOfRaw[first][raw];
                if (score == -1) {
                    int faces[kDiceCount];
                    sets().facesOf(t, faces);
                    score = cellScore(cells, type, first, faces, category);
                }
                double& g = gainOfScore[first][score];
                if (std::isnan(g)) {
                    int bonus = 0;
                    ColumnState next = state.after(category, score, &bonus);
                    // The gain is the change in the column's worth. With coefficient 3, score 20,
                    // no bonus, 180 still to come afterwards and 195 expected before, it is 3 *
                    // (20 + 0 + 180 - 195) = 15.
                    g = coefficient(column) *
                        (score + bonus + table.valueOf(next) - columnValue_[column]);
                    if (std::isnan(g))
                        return false;
                }
                ending.gain[stage][t] = g;
            }
        }
        endings.push_back(ending);
        return true;
    }

    bool addColumn(int column, std::vector<Ending>& endings) {
        int type = game_.settings.columnTypes[column];
        // These cells can be filled only once announced, so they are no free ending;
        // considerAnnouncements handles them.
        if (type == Announced)
            return true;
        ColumnState state = ColumnState::of(sheet_.cells[column]);
        int open = openCategories(type, state.filled);
        for (int k = 0; k < kCategoryCount; ++k)
            if (((open >> k) & 1) && !addEnding(column, k, false, endings))
                return false;
        return true;
    }

    void considerAnnouncements(ExpertMove& move) {
        for (int c = 0; c < game_.settings.columnCount; ++c) {
            if (game_.settings.columnTypes[c] != Announced)
                continue;
            // Each cell gets a turn of its own to solve, because announcing it rules out all the
            // others.
            for (int k = 0; k < kCategoryCount; ++k) {
                std::vector<Ending> announced;
                if (sheet_.cells[c][k] == -1 && addEnding(c, k, true, announced))
                    consider(announced, 0, c, k, move);
            }
        }
    }

    // The best move when the turn can end on these cells: fill one now, or
    // set aside the best dice (with the announcement, if any).
    void consider(const std::vector<Ending>& endings, int stage, int announceColumn,
                  int announceCategory, ExpertMove& move) {
        // solve() keeps a pointer to these values, which die with this call: turn_.afterFirst()
        // reads them and must not be used once consider has returned.
        auto fill = std::make_unique<TurnSolver::FillValues>();
        for (auto& byStage : fill->afterThrow)
            std::fill(byStage, byStage + DiceMultisets::kThrows, TurnSolver::kNoFill);
        // For each throw only the best cell matters to the solver, so the endings merge into one
        // maximum per stage and slot.
        for (const Ending& ending : endings)
            for (int s = 0; s < 3; ++s)
                for (int t = 0; t < DiceMultisets::kThrows; ++t)
                    fill->afterThrow[s][t] = std::max(fill->afterThrow[s][t], ending.gain[s][t]);
        // The merged values no longer tell which cell gave the maximum, so the endings are
        // searched again for the throw on the table. A tie keeps the earlier one, and kNoFill
        // never wins because best_ starts there.
        for (const Ending& ending : endings)
            if (ending.gain[stage][throwSlot_] > best_) {
                best_ = ending.gain[stage][throwSlot_];
                move.fill = true;
                move.column = ending.column;
                move.category = ending.category;
            }
        if (stage == 2)
            return;
        turn_.solve(*fill);
        // Tries each of the 32 subsets of the dice that holds those out of play. With dice 1 and 3
        // out, setAside_ is 0b01010 and 8 subsets remain.
        for (int chosen = 0; chosen < 0x20; ++chosen) {
            if ((chosen & setAside_) != setAside_)
                continue;
            int keep = keepOfDice(faces_, chosen);
            double value = stage == 0 ? turn_.beforeSecond(keep) : turn_.beforeLast(keep);
            // After the second throw, keeping all five dice is worth the same as filling now. The
            // margin lets the fill stand in such a tie, and stops rounding noise from swapping
            // equal moves.
            if (value > best_ + 1e-12) {
                best_ = value;
                move.fill = false;
                // Overwrites the cell of a fill found earlier; -1 means a keep without
                // announcement.
                move.column = announceColumn;
                move.category = announceCategory;
                for (int die = 0; die < kDiceCount; ++die)
                    move.keep[die] = (chosen >> die) & 1;
            }
        }
    }

    const GameState& game_;
    const StrategyTables& tables_;
    const ScoreSheet& sheet_;
    TurnSolver turn_;
    // Table value of each column as it stands, before its coefficient; set by positionWorth and
    // subtracted in addEnding.
    double columnValue_[kMaxColumns] = {};
    double worth_ = 0;
    // Best gain over worth_ so far, carried through all calls of consider within one plan.
    double best_ = TurnSolver::kNoFill;
    int faces_[kDiceCount] = {};
    int setAside_ = 0;
    int throwSlot_ = 0;
};

} // namespace

bool chooseExpertMove(const GameState& game, const StrategyTables& tables, ExpertMove& move) {
    // The seat must be checked before the planner is built, as its constructor already takes the
    // current player's sheet.
    if (game.finished || game.currentPlayer < 0 || game.currentPlayer >= kMaxPlayers)
        return false;
    // Clears what an earlier call left. After a false return the move is not to be used.
    move = ExpertMove();
    return TurnPlanner(game, tables).plan(move);
}

std::string loadExpertTables(const std::string& path, StrategyTables& tables) {
    std::string error;
    if (!readStrategyFile(path, tables, error))
        return "expert player: " + error + "; expert seats play as the computer";
    return std::string();
}

ComputerDecision decideAsExpert(const GameState& game, const StrategyTables* tables,
                                bool& fellBack) {
    ExpertMove move;
    // A fill must also be among the cells the game offers; a keep needs no such check.
    bool legal = tables && chooseExpertMove(game, *tables, move) &&
                 (!move.fill || isOffered(game, move.column, move.category));
    fellBack = !legal;
    if (!legal)
        return decideAfterThrow(game);
    ComputerDecision decision;
    if (move.fill) {
        decision.filled = true;
        decision.column = move.column;
        decision.category = move.category;
        return decision;
    }
    decision.announces = move.column != -1;
    decision.target = {move.column, move.category};
    // Only dice in play take the planner's choice; the others retain the held flag they have.
    for (int die = 0; die < kDiceCount; ++die)
        decision.held[die] = game.dice.inPlay[die] ? move.keep[die] : game.dice.held[die];
    return decision;
}
