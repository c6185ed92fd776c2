/*
 * Lets one TurnEvents stand for several: an override passes its event on through each, which calls
 * the same method on the listed sinks before it returns. The list holds plain pointers and owns
 * nothing, so a sink must be removed before it is destroyed. An event added to TurnEvents needs an
 * override here too; without one the empty base method would swallow it.
 */
#pragma once

#include "game/TurnEvents.h"

// Tells every event to each of a few sinks in turn, in the order they were
// added.
class TurnEventsFanOut : public TurnEvents {
  public:
    static constexpr int kMaxSinks = 6;

    // Returns false when the list is full.
    bool add(TurnEvents* sink);
    // Takes out each entry equal to sink, so one added twice goes completely; a sink not in the
    // list changes nothing.
    void remove(TurnEvents* sink);

    void gameStarted(const GameState& s) override { each(&TurnEvents::gameStarted, s); }
    void turnStarted(const GameState& s) override { each(&TurnEvents::turnStarted, s); }
    void firstTurnReady(const GameState& s) override { each(&TurnEvents::firstTurnReady, s); }
    void diceToHand(const GameState& s) override { each(&TurnEvents::diceToHand, s); }
    void diceReleased(const GameState& s) override { each(&TurnEvents::diceReleased, s); }
    void turnPanelChanged(const GameState& s) override { each(&TurnEvents::turnPanelChanged, s); }
    void facesRead(const GameState& s) override { each(&TurnEvents::facesRead, s); }
    void sheetChanged(const GameState& s) override { each(&TurnEvents::sheetChanged, s); }
    void cellsOffered(const GameState& s) override { each(&TurnEvents::cellsOffered, s); }
    void choiceOpened(const GameState& s) override { each(&TurnEvents::choiceOpened, s); }
    void coefficientChosen(const GameState& s, int column, int face) override {
        each(&TurnEvents::coefficientChosen, s, column, face);
    }
    void announcementMade(const GameState& s) override { each(&TurnEvents::announcementMade, s); }
    void cellFilled(const GameState& s, int column, int category) override {
        each(&TurnEvents::cellFilled, s, column, category);
    }
    void diceKept(const GameState& s) override { each(&TurnEvents::diceKept, s); }
    void throwAgainStarted(const GameState& s) override { each(&TurnEvents::throwAgainStarted, s); }
    void noticeShown(const GameState& s, Notice notice) override {
        each(&TurnEvents::noticeShown, s, notice);
    }
    void noticeClosed(const GameState& s) override { each(&TurnEvents::noticeClosed, s); }
    void turnPassed(const GameState& s) override { each(&TurnEvents::turnPassed, s); }
    void coefficientsDone(const GameState& s) override { each(&TurnEvents::coefficientsDone, s); }
    void gameEnded(const GameState& s) override { each(&TurnEvents::gameEnded, s); }
    void undoPointKept(const GameState& s) override { each(&TurnEvents::undoPointKept, s); }
    void stateRestored(const GameState& s) override { each(&TurnEvents::stateRestored, s); }
    void commandApplied(const GameState& s, const GameCommand& command) override {
        each(&TurnEvents::commandApplied, s, command);
    }
    void commandsTakenBack(const GameState& s, int count) override {
        each(&TurnEvents::commandsTakenBack, s, count);
    }

  private:
    // event points to a virtual method of TurnEvents, so the call reaches the sink's own override,
    // or the empty base method where it has none. The list must not shrink during an event: the
    // later sinks would move down while i moves up, and one would be missed.
    template <class Event, class... Args> void each(Event event, const Args&... args) {
        for (int i = 0; i < count_; ++i)
            (sinks_[i]->*event)(args...);
    }

    // The first count_ entries are the ones in use.
    TurnEvents* sinks_[kMaxSinks] = {};
    int count_ = 0;
};
