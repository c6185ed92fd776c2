/*
 * Turns key symbols into game actions and works out which cell or die they refer to. The functions
 * keep no state: the caller passes in the offer, the cursor or the dice and stores the result.
 * Cursor moves stop only on cells in the candidate list, going along a column for up and down and
 * across columns for left and right. Dice get their numbers from their places on the table, so a
 * number can name another die after each throw.
 */
#include "game/GameKeys.h"

#include <SDL/SDL_keysym.h>

#include <algorithm>
#include <cstdlib>

GameKeyPress gameKeyOf(int keySymbol) {
    // The symbols of the digits 1 to 5 follow one another, so the difference gives the number:
    // SDLK_3 becomes die 3. The digits of the keypad have other symbols and are not matched.
    if (keySymbol >= SDLK_1 && keySymbol <= SDLK_5)
        return {GameKey::Die, keySymbol - SDLK_1 + 1};
    switch (keySymbol) {
    case SDLK_SPACE:
        return {GameKey::Go};
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return {GameKey::Enter};
    case SDLK_a:
        return {GameKey::Announce};
    case SDLK_LEFT:
        return {GameKey::Left};
    case SDLK_RIGHT:
        return {GameKey::Right};
    case SDLK_UP:
        return {GameKey::Up};
    case SDLK_DOWN:
        return {GameKey::Down};
    default:
        return {};
    }
}

namespace {

bool offered(const CandidateList& offer, const CellCursor& cursor) {
    for (int i = 0; i < offer.count; ++i)
        if (offer.items[i].column == cursor.column && offer.items[i].category == cursor.category)
            return true;
    return false;
}

// The nearest offered cell up or down the cursor's column.
CellCursor alongColumn(const CandidateList& offer, CellCursor cursor, int step) {
    CellCursor best = cursor;
    for (int i = 0; i < offer.count; ++i) {
        const Candidate& c = offer.items[i];
        // Multiplying by step makes the distance positive in the wanted direction: going up from
        // row 6 to row 4 gives (4 - 6) * -1 = 2. The cursor's own cell and those behind it come
        // out at 0 or less.
        int distance = (c.category - cursor.category) * step;
        if (c.column != cursor.column || distance <= 0)
            continue;
        // best equal to cursor means nothing has been found yet. If that holds to the end, the
        // cursor stays where it is.
        if (best == cursor || distance < (best.category - cursor.category) * step)
            best = {c.column, c.category};
    }
    return best;
}

// The nearest column with an offer in that direction, at its cell nearest
// to the cursor's row.
CellCursor acrossColumns(const CandidateList& offer, CellCursor cursor, int step) {
    CellCursor best = cursor;
    for (int i = 0; i < offer.count; ++i) {
        const Candidate& c = offer.items[i];
        int distance = (c.column - cursor.column) * step;
        if (distance <= 0)
            continue;
        int bestDistance = (best.column - cursor.column) * step;
        bool nearerColumn = best == cursor || distance < bestDistance;
        // The row matters only between cells of equally near columns. From column 1, row 5, going
        // right over (2,1), (2,7) and (3,5), the result is (2,7): column 2 is nearer than 3, and
        // row 7 is 2 away against 4. On a tie the earlier candidate stays.
        bool nearerRow = distance == bestDistance && std::abs(c.category - cursor.category) <
                                                         std::abs(best.category - cursor.category);
        if (nearerColumn || nearerRow)
            best = {c.column, c.category};
    }
    return best;
}

} // namespace

CellCursor moveCellCursor(const CandidateList& offer, CellCursor cursor, GameKey arrow) {
    if (offer.count == 0)
        return {};
    // The offer may have changed since the cursor was placed. A cursor on a cell no longer offered
    // starts again at the first candidate, whichever arrow was pressed.
    if (!cursor.shown() || !offered(offer, cursor))
        return {offer.items[0].column, offer.items[0].category};
    switch (arrow) {
    case GameKey::Up:
        return alongColumn(offer, cursor, -1);
    case GameKey::Down:
        return alongColumn(offer, cursor, 1);
    case GameKey::Left:
        return acrossColumns(offer, cursor, -1);
    case GameKey::Right:
        return acrossColumns(offer, cursor, 1);
    default:
        return cursor;
    }
}

int diceLeftToRight(const DiceState& dice, const float (&x)[kDiceCount], int (&order)[kDiceCount]) {
    int count = 0;
    for (int die = 0; die < kDiceCount; ++die) {
        // count never exceeds die, so this clears a slot that is not yet filled. With dice 0, 2
        // and 3 in play, order becomes 0, 2, 3, -1, -1 before the sort.
        order[die] = -1;
        if (dice.inPlay[die])
            order[count++] = die;
    }
    // Only the filled part is sorted, which leaves the -1 entries at the end. Dice with equal x
    // keep the order of their indices.
    std::stable_sort(order, order + count, [&x](int a, int b) { return x[a] < x[b]; });
    return count;
}
