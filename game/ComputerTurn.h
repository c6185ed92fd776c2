#pragma once

#include "game/ComputerThrow.h"
#include "game/TurnModel.h"

// Paces a computer player's turn on the model: after each pause one step, a
// throw, a coefficient drawn or a decision; a turn filled passes after a
// pause too, and a computer's new turn throws at once.
class ComputerTurn {
  public:
    static constexpr float kPause = 2000; // ms between computer steps at normal speed

    explicit ComputerTurn(RandomSource& random = sharedRandom()) : random_(random) {}

    // A ComputerSpeed: slow and fast stretch or shrink every pause.
    void setSpeed(int speed);
    float pause() const { return pause_; }

    // A game starts: its first turn is new whatever its number.
    void restart() { seenTurn_ = -1; }

    // Runs the steps that frameMs of game time makes due. Returns true when
    // the dice were thrown; layout() then tells where they lie.
    bool update(TurnModel& model, float frameMs);
    const DiceLayout& layout() const { return layout_; }

  private:
    void noticeNewTurn(const GameState& state);

    RandomSource& random_;
    float pause_ = kPause;
    float timer_ = 0;
    int seenTurn_ = -1;
    DiceLayout layout_;
};
