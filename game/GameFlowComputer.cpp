// A computer player's turn: a throw, then after each pause a decision.
#include "game/ComputerPlayer.h"
#include "game/ComputerThrow.h"
#include "game/GameFlow.h"
#include "game/MenuElements.h"

void GameFlow::computerStep(float dt) {
    computerTimer_ += dt;
    if (cellChosen_ && computerTimer_ >= kComputerPause) {
        computerTimer_ = 0;
        nextTurn(); // a computer player next throws in this same step
    }
    if (phase_ == TurnPhase::Throw && computerTimer_ >= kComputerPause) {
        computerTimer_ = 0;
        computerThrowStep();
    }
    if (phase_ == TurnPhase::Choose && computerTimer_ >= kComputerPause) {
        computerTimer_ = 0;
        if (coefficientPhase_)
            computerCoefficient();
        else
            computerDecision();
    }
}

void GameFlow::computerThrowStep() {
    computerThrow(bodies_, dice_);
    --game_.throwsLeft;
    refreshTurnPanel();
    phase_ = TurnPhase::Choose;
    setVisible(element("MENU_GRID"), true);
    sheet_.refreshSheet(game_);
    sheet_.disableCells();
    if (!coefficientPhase_)
        sheet_.highlightCandidates(game_, dice_.face);
    if (listener_)
        listener_->diceThrown(game_, dice_);
}

void GameFlow::computerCoefficient() {
    drawCoefficient();
    refreshTurnPanel();
    if (coefficientMissing())
        phase_ = TurnPhase::Throw;
    else
        nextTurn();
}

// An announcement stands for a cell that is still empty in an announced
// column in play; anything else would overwrite a filled cell.
void GameFlow::dropStaleAnnouncement() {
    int column = game_.announcedColumn, category = game_.announcedCategory;
    if (column == -1)
        return;
    bool open = column >= 0 && column < game_.settings.columnCount &&
                game_.settings.columnTypes[column] == Announced && category >= 0 &&
                category < kCategoryCount && game_.current().sheet.cells[column][category] == -1;
    if (!open)
        game_.announcedColumn = game_.announcedCategory = -1;
}

void GameFlow::computerDecision() {
    dropStaleAnnouncement();
    sheet_.refreshSheet(game_);
    sheet_.disableCells();
    sheet_.highlightCandidates(game_, dice_.face);
    if (game_.candidates.count == 0) {
        cellChosen_ = true; // nothing can be filled: the turn passes
        return;
    }
    ComputerDecision decision = decideAfterThrow(game_, dice_);
    if (decision.filled) {
        if (listener_)
            listener_->cellFilled(game_, decision.column, decision.category);
        sheet_.disableCells();
        sheet_.refreshSheet(game_);
        cellChosen_ = true;
        return;
    }
    if (listener_)
        listener_->diceHeld(game_, dice_);
    if (game_.throwsLeft == 2 && game_.announcedColumn != -1) {
        sheet_.refreshSheet(game_);
        sheet_.disableCells(); // only the announced cell stays on offer
        sheet_.highlightCandidates(game_, dice_.face);
    }
    phase_ = TurnPhase::Throw;
}
