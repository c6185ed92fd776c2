#pragma once

#include "game/ComputerDiceFlight.h"
#include "game/ComputerTurn.h"
#include "game/DicePicker.h"
#include "game/DiceTable.h"
#include "game/GameKeys.h"
#include "game/GamePresenter.h"
#include "game/GameRecord.h"
#include "game/GameRecorder.h"
#include "game/TurnEventsFanOut.h"
#include "game/TurnModel.h"

#include <string_view>

class MenuSystem;

// Where the players' input meets the game: clicks, pressed elements and
// frame time become commands of the turn model; what the model tells goes
// to the presenter, to the dice on the table and to the listener.
//
// A game is played with the settings it started with: the menus may
// change them while the game is paused, for the next game.
class GameFlow : private TurnEvents {
  public:
    static constexpr float kComputerPause = ComputerTurn::kPause;

    GameFlow(const Settings& menuSettings, MenuSystem& menu, DiceTable& table);
    GameFlow(const GameFlow&) = delete;
    GameFlow& operator=(const GameFlow&) = delete;

    // Told every event after the screen has shown it.
    void setListener(TurnEvents* listener);
    // Told every event of a game played, after the listener; not told a
    // game replayed.
    void addWatcher(TurnEvents* watcher) { events_.add(watcher); }
    // Writes the record of every game played; none with nullptr.
    void setRecorder(GameRecorder* recorder);
    void setPicker(DicePicker* picker) { picker_ = picker; }

    void newGame();
    // A new game of the same players on the same columns as the last one.
    void playAgain();
    // Drops the game in play: none is left to resume or to show.
    void abandon();
    // Goes on with a kept game at its last whole command, the dice at rest
    // as a computer lays them; a throw that was in the air is thrown again.
    // The record goes on from there. False when it holds no game to go on.
    bool resume(const GameRecord& record);
    // Plays a finished game again at the computer's pace, the dice laid out
    // as a computer's; no input plays, and nothing is recorded or scored.
    void watch(const GameRecord& record);
    bool watching() const { return watching_; }
    // A left button press at the mouse position during a game.
    void gameClick(int mouseX, int mouseY);
    // A throw with the mouse: the left button pressed while the dice are in
    // the hand starts a flick, the pointer's motion (at times in ms) draws
    // it, and the button's release throws the dice with its velocity. A
    // press without motion throws as a click does.
    bool canFlick() const { return humanPlaying() && phase() == TurnPhase::Throw && diceInHand(); }
    bool flicking() const { return flicking_; }
    void startFlick(int mouseX, int mouseY, float ms);
    void moveFlick(int mouseX, int mouseY, float ms);
    void endFlick(int mouseX, int mouseY, float ms);
    // A key pressed during a game (an SDL key symbol): the number keys,
    // Space, Enter, A and the arrows play as the mouse would.
    void gameKey(int keySymbol);
    void gameUpdate(float dt);
    // A stored menu message naming the element pressed.
    void gameActivation(std::string_view name);
    void refreshTurnPanel() { presenter_.refreshTurnPanel(model_.state()); }
    // Takes back the human's latest fill or announcement, the dice on the
    // table with it; false when there is none to take back.
    bool undo();
    // Shows what the expert would do now in a human's turn, without playing
    // it, and counts the hint for the player; false when no hint applies
    // or the expert's tables are missing.
    bool showHint();
    // The dice and the cell the shown hint marks.
    const HintMarks& hintMarks() const { return presenter_.hintMarks(); }

    TurnModel& model() { return model_; }
    const GameState& game() const { return model_.state(); }
    TurnPhase phase() const { return game().phase; }
    bool coefficientPhase() const { return game().coefficientPhase; }
    bool finished() const { return game().finished; }
    bool cellChosen() const { return game().cellChosen; }
    bool diceInHand() const { return game().diceInHand; }
    bool computerPlaying() const { return game().machinePlaying(); }
    const CellCursor& cellCursor() const { return cursor_; }
    // The dice the number keys name: order[n - 1] is the die of key n.
    int numberedDice(int (&order)[kDiceCount]) const;
    // A computer player's dice are in the air, on their way to the table.
    bool computerDiceFlying() const { return flight_.flying(); }

  private:
    // The frame run at once when dice go back in the hand.
    static constexpr float kFirstFrameMs = 20;
    // A computer's dice fly for half a pause, whatever the speed.
    static constexpr float kFlightShare = 0.5f;

    bool humanPlaying() const { return !watching_ && game().controlledBy(Human); }
    // Plays the watched record's commands that frameMs makes due.
    void watchStep(float frameMs);
    // Lays the dice out where a computer's throw would show their faces.
    void layDiceOut();
    // Replays told to the screen alone, or the game played told to all;
    // either way a watch in progress ends.
    void tellReplaysToScreenOnly(bool screenOnly);
    // Reads the faces once the released dice have come to rest.
    void readRestingDice();
    void holdOrFreeDie(int mouseX, int mouseY);
    // What a click away from the dice and the sheet does: release or read
    // the dice, close a notice, pass the turn or end the coefficients.
    void goOn();
    void holdOrFreeNumberedDie(int number);
    // A notice of a normal turn only says what to do: whatever the player
    // does next closes it first.
    void closeTurnNotice();
    // "Throw again" throws at once: the dice go back in the hand for a
    // frame, which sets them spinning, and fall with no click.
    void throwFromHand();
    void showPrompt();
    void moveCursor(GameKey arrow);
    // The dice on the table and the undo button follow the model.
    void followModel();
    // Undo and the hint, each shown while it can be used.
    void showTurnButtons();

    // The dice on the table follow the model.
    void diceToHand(const GameState& state) override;
    void diceReleased(const GameState& state) override;
    void undoPointKept(const GameState& state) override;
    void stateRestored(const GameState& state) override;
    void cellsOffered(const GameState& state) override;

    const Settings& menuSettings_;
    DiceTable& table_;
    GamePresenter presenter_;
    TurnModel model_;
    ComputerTurn computer_;
    ComputerDiceFlight flight_;
    TurnEventsFanOut events_;
    // What a replayed game tells: this flow, the presenter and the listener.
    TurnEventsFanOut shown_;
    GameRecorder* recorder_ = nullptr;
    GameRecord watched_;
    size_t watchedNext_ = 0;
    float watchTimer_ = 0;
    bool watching_ = false;
    TurnEvents* listener_ = nullptr;
    DicePicker* picker_ = nullptr;
    // The dice bodies as they lay when the undo point was kept.
    RigidBody undoBodies_[kDiceCount];
    CellCursor cursor_;
    PointerTrail flick_;
    bool flicking_ = false;
    // The velocity the dice leave the hand with at their next release.
    Vector3 releaseVelocity_;
};
