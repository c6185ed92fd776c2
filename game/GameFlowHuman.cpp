// The phases of a human turn: clicks on the table and the pressed elements.
#include "game/GameFlow.h"

#include "game/MenuElements.h"
#include "gui/MenuSystem.h"

#include <cctype>

namespace {

// The prefix is cut off to reach the column number, so a name such as BUT_COL2_YAM is read in two
// parts: the digits right after the prefix and the key after the last underscore.
constexpr std::string_view kCellButton = "BUT_COL";

// The category of a cell key ("1".."6", "MINI", ..., "YAM"), or -1.
int categoryOfKey(std::string_view key) {
    for (int category = 0; category < kCategoryCount; ++category)
        if (key == cellKey(category))
            return category;
    return -1;
}

} // namespace

// Moves a human turn on by one step. Throw leads to Notice or Choose through readThrow, and Choose
// to the next turn once cellChosen_ is set. Clicks made while the dice still move fall through
// without effect.
void GameFlow::gameClick(int mouseX, int mouseY) {
    if (!humanPlaying())
        return;
    switch (phase_) {
    case TurnPhase::Throw:
        if (diceInHand_)
            releaseDice();
        else if (!diceThrow_.diceMoving())
            readThrow();
        break;
    case TurnPhase::Notice:
        setVisible(element("GRAPH_INTERF_TEXT"), false);
        setVisible(element("MENU_INTERFACE"), true);
        // Coefficient throws have no cell to choose, so closing the notice puts the dice straight
        // into the hand. In normal play the throw is already read and the notice only delayed the
        // choice.
        if (coefficientPhase_) {
            putDiceInHand();
            phase_ = TurnPhase::Throw;
            setShownAndActive(element("MENU_GRID"), true);
        } else {
            phase_ = TurnPhase::Choose;
        }
        break;
    case TurnPhase::Choose:
        // cellChosen_ means the turn is over, either because a cell was filled or because nothing
        // could be. Until then a click can only hold or free a die.
        if (cellChosen_) {
            nextTurn();
            putDiceInHand();
            setShownAndActive(element("MENU_GRID"), false);
        } else {
            holdOrFreeDie(mouseX, mouseY);
        }
        break;
    case TurnPhase::CoefficientsDone:
        afterCoefficientsDone();
        break;
    }
}

void GameFlow::releaseDice() {
    // The throw is counted at the release, so readThrow and afterThrow see throwsLeft with this
    // throw already taken off.
    --game_.throwsLeft;
    diceThrow_.releaseDice();
    diceInHand_ = false;
    refreshTurnPanel();
}

void GameFlow::readThrow() {
    diceThrow_.readFaces();
    if (coefficientPhase_) {
        drawCoefficient();
        if (coefficientMissing()) {
            // One more throw is granted for the next coefficient. The phase stays Throw, so the
            // next click releases the dice and brings the count back to 0.
            game_.throwsLeft = 1;
            refreshTurnPanel();
            putDiceInHand();
        } else {
            phase_ = TurnPhase::CoefficientsDone;
        }
        return;
    }
    sheet_.refreshSheet(game_);
    sheet_.disableCells();
    sheet_.highlightCandidates(game_, dice_.face);
    setShownAndActive(element("MENU_GRID"), true);
    afterThrow();
}

void GameFlow::afterThrow() {
    // True when at least one announced column still has an empty cell; a complete one gives no
    // reason for the announcement notice.
    bool announcementPossible = false;
    for (int c = 0; c < game_.settings.columnCount; ++c)
        announcementPossible |=
            game_.settings.columnTypes[c] == Announced && !game_.current().sheet.isComplete(c);
    if (game_.candidates.count == 0)
        cellChosen_ = true; // nothing can be filled: the next click passes the turn
    // With 2 throws left and an open announced column the player first sees notice 1; with 1 left
    // the choice opens directly; with 0 left, or nothing to fill, notice 2 comes up. Setting
    // cellChosen_ beforehand is what sends an empty offer to notice 2.
    if (game_.throwsLeft == 2 && announcementPossible && !cellChosen_)
        showNotice(1);
    else if (game_.throwsLeft > 0 && !cellChosen_)
        phase_ = TurnPhase::Choose;
    else
        showNotice(2);
}

void GameFlow::holdOrFreeDie(int mouseX, int mouseY) {
    if (!picker_)
        return;
    // The table is searched first and the held row only when no table die was hit, so one click
    // changes at most one die. The flag alone changes here; throwAgain turns it into dice in play.
    int die = picker_->pickTableDie(mouseX, mouseY);
    if (die >= 0 && die < kDiceCount) {
        dice_.held[die] = 1;
        return;
    }
    die = picker_->pickHeldDie(mouseX, mouseY);
    if (die >= 0 && die < kDiceCount)
        dice_.held[die] = 0;
}

void GameFlow::afterCoefficientsDone() {
    nextTurn();
    // nextTurn can end the game, and then neither the sheet nor a notice may be brought up.
    if (finished_)
        return;
    if (computerPlaying())
        setShownAndActive(element("MENU_GRID"), true);
    else if (coefficientPhase_)
        showNotice(0);
}

void GameFlow::gameActivation(std::string_view name) {
    if (!humanPlaying())
        return;
    if (name == "BUT_NXTSHOOT")
        throwAgain();
    else if (name.substr(0, kCellButton.size()) == kCellButton)
        chooseCell(name);
}

// Only from the sheet, before a cell is filled and while a throw is left;
// the button is offered no other time.
void GameFlow::throwAgain() {
    if (phase_ != TurnPhase::Choose || cellChosen_ || game_.throwsLeft <= 0)
        return;
    // Held dice sit out the next throw: held 1,0,0,1,0 gives inPlay 0,1,1,0,1.
    for (int die = 0; die < kDiceCount; ++die)
        dice_.inPlay[die] = !dice_.held[die];
    putDiceInHand();
    setShownAndActive(element("MENU_GRID"), false);
    phase_ = TurnPhase::Throw;
    gameUpdate(kFirstFrameMs);
}

// BUT_COLc_key. Only a cell on offer is taken, so a stray message can
// never overwrite a filled cell or reach a column out of play.
void GameFlow::chooseCell(std::string_view name) {
    if (phase_ != TurnPhase::Choose || cellChosen_)
        return;
    std::string_view rest = name.substr(kCellButton.size());
    int column = 0;
    size_t digits = 0;
    // BUT_COL2_YAM gives 2 here and index 1 after the decrement below. The limit of 100 ends the
    // loop after three digits at most for a number without leading zeros, so a long number cannot
    // overflow.
    while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits])) &&
           column < 100)
        column = column * 10 + (rest[digits++] - '0');
    size_t lastUnderscore = name.rfind('_');
    int category = categoryOfKey(name.substr(lastUnderscore + 1));
    --column;
    bool offered = false;
    for (int i = 0; i < game_.candidates.count; ++i)
        offered |= game_.candidates.items[i].column == column &&
                   game_.candidates.items[i].category == category;
    // This test must stay ahead of the columnTypes lookup below, because the parsed column is an
    // unchecked index until it has matched a candidate.
    if (digits == 0 || !offered)
        return;
    // The first click on a cell of an announced column only announces it. The phase stays Choose
    // and cellChosen_ stays false, so the player may throw again, or click the cell once more to
    // fill it now that announcedColumn is set.
    if (game_.settings.columnTypes[column] == Announced && game_.announcedColumn == -1) {
        game_.announcedColumn = column;
        game_.announcedCategory = category;
        sheet_.refreshSheet(game_);
        sheet_.disableCells();
        sheet_.highlightCandidates(game_, dice_.face);
        enableNextThrow(true);
        setVisible(element("GRA_NXTSHOOTO"), false);
        return;
    }
    commitCell(game_, dice_.face, column, category);
    if (listener_)
        listener_->cellFilled(game_, column, category);
    sheet_.refreshSheet(game_);
    sheet_.disableCells();
    // From here gameClick passes the turn, and throwAgain and chooseCell refuse further input.
    cellChosen_ = true;
    enableNextThrow(false);
}
