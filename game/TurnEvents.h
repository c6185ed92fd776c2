#pragma once

#include "game/GameCommand.h"
#include "game/GameState.h"

// What happens in a game, told as it happens with the state it leaves. The
// presenter shows it, the dice table follows it, the application leaves the
// game screen at the end and tools trace whole games.
class TurnEvents {
  public:
    virtual ~TurnEvents() = default;
    // Sheets emptied and the settings taken; the first turn follows.
    virtual void gameStarted(const GameState&) {}
    virtual void turnStarted(const GameState&) {}
    // The first turn is set up: the turn panel can show.
    virtual void firstTurnReady(const GameState&) {}
    // The dice go back in the hand for a throw (state.coefficientPhase: die 1 alone).
    virtual void diceToHand(const GameState&) {}
    virtual void diceReleased(const GameState&) {}
    // The throws left or the phase changed what the turn panel offers.
    virtual void turnPanelChanged(const GameState&) {}
    // The faces of a throw are known (state.dice.face); cells may be offered next.
    virtual void facesRead(const GameState&) {}
    // The sheet changed and no cell is on offer.
    virtual void sheetChanged(const GameState&) {}
    // The sheet with state.candidates on offer.
    virtual void cellsOffered(const GameState&) {}
    // A human's throw was read and its cells are to be chosen from.
    virtual void choiceOpened(const GameState&) {}
    virtual void coefficientChosen(const GameState&, int /*column*/, int /*face*/) {}
    virtual void announcementMade(const GameState&) {}
    virtual void cellFilled(const GameState&, int /*column*/, int /*category*/) {}
    // A computer player keeps the dice out of play and throws the others again.
    virtual void diceKept(const GameState&) {}
    // A human throws again with the dice not held.
    virtual void throwAgainStarted(const GameState&) {}
    virtual void noticeShown(const GameState&, Notice) {}
    virtual void noticeClosed(const GameState&) {}
    // A human passed the turn after filling a cell.
    virtual void turnPassed(const GameState&) {}
    // Every coefficient is drawn and the next turn started.
    virtual void coefficientsDone(const GameState&) {}
    virtual void gameEnded(const GameState&) {}
    // The state before a human's choice is kept for an undo.
    virtual void undoPointKept(const GameState&) {}
    // A state taken earlier came back whole (an undo): show it afresh.
    virtual void stateRestored(const GameState&) {}
    // The model played a command, told after every other event it caused;
    // playing the same commands again gives the same game.
    virtual void commandApplied(const GameState&, const GameCommand&) {}
    // An undo took back the latest count commands played; the hints they
    // counted are told again after it, since a hint stays used.
    virtual void commandsTakenBack(const GameState&, int /*count*/) {}
};
