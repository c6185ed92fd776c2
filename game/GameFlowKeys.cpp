// The game played from the keyboard: each key takes the path of the click
// or the button it stands for.
#include "game/GameFlow.h"

void GameFlow::gameKey(int keySymbol) {
    if (!humanPlaying())
        return;
    GameKeyPress press = gameKeyOf(keySymbol);
    // Closing the notice can change the phase, so choosingCell is worked out only afterwards; the
    // same key press then acts on the state behind the notice.
    if (press.key != GameKey::None)
        closeTurnNotice();
    bool choosingCell = phase() == TurnPhase::Choose && !cellChosen();
    switch (press.key) {
    case GameKey::None:
        return;
    case GameKey::Die:
        if (choosingCell)
            holdOrFreeNumberedDie(press.dieNumber);
        break;
    case GameKey::Enter:
        // Without a visible cursor, or outside the choice, Enter falls through and acts as Go.
        if (choosingCell && cursor_.shown()) {
            GamePresenter::activateCell(model_, cursor_.column, cursor_.category);
            break;
        }
        [[fallthrough]];
    case GameKey::Go:
        // While a cell is being chosen, Go means another throw: the model must accept it first,
        // then the dice leave the hand in the same key press.
        if (!choosingCell) {
            goOn();
        } else if (presenter_.throwAgainOffered() && GamePresenter::activateThrowAgain(model_)) {
            throwFromHand();
        }
        break;
    case GameKey::Announce:
        if (choosingCell && cursor_.shown())
            model_.announce(cursor_.column, cursor_.category);
        break;
    case GameKey::Left:
    case GameKey::Right:
    case GameKey::Up:
    case GameKey::Down:
        if (choosingCell)
            moveCursor(press.key);
        break;
    }
    followModel();
}

int GameFlow::numberedDice(int (&order)[kDiceCount]) const {
    float x[kDiceCount];
    for (int die = 0; die < kDiceCount; ++die)
        x[die] = table_.bodies[die].position.x;
    return diceLeftToRight(game().dice, x, order);
}

void GameFlow::holdOrFreeNumberedDie(int number) {
    int order[kDiceCount];
    // Numbers cover only dice in play: with three of them, 4 and 5 do nothing. The check also
    // keeps the -1 entries of order from being used as an index.
    if (number < 1 || number > numberedDice(order))
        return;
    // A held die lies in the held row, where a click frees it.
    int die = order[number - 1];
    if (game().dice.held[die])
        model_.freeDie(die);
    else
        model_.holdDie(die);
}

void GameFlow::moveCursor(GameKey arrow) {
    // The model is not told of the cursor; it learns of a cell only when Enter or Announce passes
    // it on.
    cursor_ = moveCellCursor(game().candidates, cursor_, arrow);
    presenter_.showCellCursor(cursor_);
}
