#pragma once

#include "game/TurnEvents.h"

struct ComputerDecision;
struct StrategyTables;

// The rules of a game from its start to its results, with no screen: turns
// in seat order, the phases of a human turn, the computer's steps and the
// coefficient phase. Each command checks that it is allowed in the current
// state and returns false, changing nothing, when it is not; what changed is
// told to the events sink.
class TurnModel {
  public:
    // What a seat brings to a game besides its sheet.
    struct Seat {
        PlayerControl control = Human;
        int photo = 0;
        const char16_t* name = u"";
    };

    // Where the events go; none with nullptr. A copy of the model tells the
    // same sink.
    void setEvents(TurnEvents* events) { events_ = events ? events : &silence(); }
    const GameState& state() const { return state_; }
    // Puts back a state taken earlier.
    void restore(const GameState& state) { state_ = state; }

    // A new game with these settings and seats; the first turn starts.
    void startGame(const Settings& settings, const Seat (&seats)[kMaxPlayers]);

    // Human turn.
    bool releaseDice();
    // The dice at rest show these faces (dice out of play keep theirs).
    bool readThrow(const int (&faces)[kDiceCount]);
    bool holdDie(int die);
    bool freeDie(int die);
    bool throwAgain();
    // A cell on offer in an announced column with nothing announced yet;
    // a computer announces with the same command.
    bool announce(int column, int category);
    // A cell on offer, by a human or a computer. A human announces first in
    // an announced column; a computer announces and fills at once.
    bool fillCell(int column, int category);
    // Go on after a notice, after the turn's cell, or after the coefficients.
    bool closeNotice();
    bool passTurn();
    bool finishCoefficients();
    // Takes back a human's latest fill or announcement, as long as no dice
    // were thrown since and a human is to play: the whole state comes back
    // as it was just before.
    bool undo();
    bool canUndo() const;
    // Counts a hint shown to the human choosing now (Player::hintsUsed);
    // an undo keeps the count.
    bool noteHint();

    // The tables expert seats decide by, owned by the caller; without them
    // (nullptr) an expert seat plays the computer's moves.
    void setExpertTables(const StrategyTables* tables) { expertTables_ = tables; }
    const StrategyTables* expertTables() const { return expertTables_; }
    // Expert decisions the computer player made instead, for want of tables
    // or of a legal move.
    long expertFallbacks() const { return expertFallbacks_; }

    // Computer turn, one step each.
    bool computerThrew(const int (&faces)[kDiceCount]);
    bool computerDrawCoefficient();
    // The computer's or the expert's decider chooses a move after a throw,
    // which is played as commands: a fill, or an announcement and a keep.
    bool computerDecide();
    // A computer sets aside the dice whose flag is 1 (dice out of play stay
    // out) and throws the others next.
    bool computerKeep(const int (&held)[kDiceCount]);
    // A computer's throw left no cell it may fill: the turn passes.
    bool computerFindsNoCell();
    bool computerPassTurn();

  private:
    bool humanPlaying() const { return state_.controlledBy(Human); }
    bool computerPlaying() const { return state_.machinePlaying(); }
    bool choosing() const;
    // A human or a computer may fill a cell or announce.
    bool choosingCell() const;
    bool playDecision(const ComputerDecision& decision);
    void played(const GameCommand& command);
    bool lastCoefficientDrawn() const;
    bool coefficientMissing() const;
    void nextTurn();
    void endGame();
    void putDiceInHand();
    void drawCoefficient();
    void showNotice(Notice notice);
    void offerCells();
    void afterThrow();
    void dropStaleAnnouncement();
    void keepUndoPoint();
    void tellKeptHints(int hintsAtUndoPoint);

    static TurnEvents& silence();

    GameState state_;
    GameState undoPoint_;
    bool undoable_ = false;
    long commandsPlayed_ = 0;
    long commandsAtUndoPoint_ = 0;
    TurnEvents* events_ = &silence();
    const StrategyTables* expertTables_ = nullptr;
    long expertFallbacks_ = 0;
};
