#pragma once

#include "game/DiceState.h"
#include "game/DiceThrow.h"
#include "game/GameListener.h"
#include "game/GameState.h"
#include "game/SheetDisplay.h"

#include <string_view>

class MenuSystem;
class GuiElement;

enum class TurnPhase { Throw, Notice, Choose, CoefficientsDone };

// A game from its start to its results: turns in seat order, the phases
// of a human turn driven by clicks and menu messages, the computer
// player's steps, and the coefficient phase. It finds the game screen's
// elements by name in the menu; any of them may be missing.
//
// A game is played with the settings it started with: the menus may
// change them while the game is paused, for the next game.
class GameFlow {
  public:
    static constexpr float kComputerPause = 2000; // ms between computer steps

    GameFlow(const Settings& menuSettings, MenuSystem& menu, DiceThrow& diceThrow, DiceState& dice,
             RigidBody* const (&bodies)[kDiceCount]);

    void setListener(GameListener* listener) { listener_ = listener; }
    void setPicker(DicePicker* picker) { picker_ = picker; }

    void newGame();
    void nextTurn();
    // A left button press at the mouse position during a game.
    void gameClick(int mouseX, int mouseY);
    void gameUpdate(float dt);
    // A stored menu message naming the element pressed.
    void gameActivation(std::string_view name);
    void refreshTurnPanel();
    void endGame();
    void computerStep(float dt);

    GameState& game() { return game_; }
    const GameState& game() const { return game_; }
    TurnPhase phase() const { return phase_; }
    bool coefficientPhase() const { return coefficientPhase_; }
    bool finished() const { return finished_; }
    bool cellChosen() const { return cellChosen_; }
    bool diceInHand() const { return diceInHand_; }
    bool computerPlaying() const;

  private:
    // The frame run at once when dice go back in the hand.
    static constexpr float kFirstFrameMs = 20;

    GuiElement* element(std::string_view name) const;
    GuiElement* numbered(const char* prefix, int n) const;
    bool humanPlaying() const;
    bool lastCoefficientDrawn() const;
    bool coefficientMissing() const;
    void readPlayers();
    void layOutColumns();
    void putDiceInHand();
    // Die 1's face gives the current player's next column its coefficient.
    void drawCoefficient();
    void showNotice(int choice);
    void enableNextThrow(bool on);

    // Human turn.
    void releaseDice();
    void readThrow();
    void afterThrow();
    void holdOrFreeDie(int mouseX, int mouseY);
    void throwAgain();
    void chooseCell(std::string_view name);
    void afterCoefficientsDone();

    // Computer turn.
    void computerThrowStep();
    void computerCoefficient();
    void computerDecision();
    void dropStaleAnnouncement();

    const Settings& menuSettings_;
    MenuSystem& menu_;
    DiceThrow& diceThrow_;
    DiceState& dice_;
    RigidBody* bodies_[kDiceCount];
    SheetDisplay sheet_;
    GameListener* listener_ = nullptr;
    DicePicker* picker_ = nullptr;

    GameState game_;
    TurnPhase phase_ = TurnPhase::Throw;
    bool coefficientPhase_ = false;
    bool finished_ = false;
    bool cellChosen_ = false;
    bool diceInHand_ = false;
    float computerTimer_ = 0;
};
