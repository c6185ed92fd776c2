/*
 * Turns the expert's move into display marks: a fill yields just its cell, while a keep marks dice
 * and, with no column announced, also a cell.
 */
#include "game/HintMarks.h"

#include "game/expert/ExpertPlayer.h"

HintMarks hintMarksOf(const GameState& state, const ExpertMove& hint) {
    HintMarks marks;
    marks.shown = true;
    if (hint.fill) {
        marks.column = hint.column;
        marks.category = hint.category;
        return marks;
    }
    // The keep may come with a cell to announce, unless one is announced.
    if (state.announcedColumn == -1) {
        marks.column = hint.column;
        marks.category = hint.category;
    }
    for (int die = 0; die < kDiceCount; ++die) {
        // A die that is neither kept nor held gets no mark, since it is thrown again without the
        // player touching it.
        if (hint.keep[die])
            marks.dice[die] = DieHint::Keep;
        else if (state.dice.held[die] && state.dice.inPlay[die])
            marks.dice[die] = DieHint::Free;
    }
    return marks;
}
