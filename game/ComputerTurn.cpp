/*
 * Plays a computer player's turn step by step on one timer: frame time adds up in it, each step
 * empties it, and a new computer turn fills it so that the throw is due at once.
 */
#include "game/ComputerTurn.h"

#include "game/Settings.h"

void ComputerTurn::setSpeed(int speed) {
    pause_ = speed == ComputerSlow ? kPause * 1.5f : speed == ComputerFast ? kPause / 2 : kPause;
}

void ComputerTurn::noticeNewTurn(const GameState& state) {
    if (state.turn == seenTurn_)
        return;
    seenTurn_ = state.turn;
    if (state.machinePlaying())
        timer_ = pause_;
}

bool ComputerTurn::update(TurnModel& model, float frameMs) {
    const GameState& state = model.state();
    noticeNewTurn(state);
    if (!state.machinePlaying())
        return false;
    timer_ += frameMs;
    if (state.cellChosen && timer_ >= pause_) {
        timer_ = 0;
        model.computerPassTurn();
        noticeNewTurn(state); // a computer player next throws in this same step
    }
    bool thrown = false;
    if (state.machinePlaying() && state.phase == TurnPhase::Throw && timer_ >= pause_) {
        timer_ = 0;
        layout_ = rollComputerDice(state.dice, random_);
        thrown = model.computerThrew(layout_.face);
    }
    // A throw made just above has emptied the timer, so the choice after it waits a full pause,
    // 2000 ms at normal speed.
    if (state.phase == TurnPhase::Choose && timer_ >= pause_) {
        timer_ = 0;
        if (state.coefficientPhase)
            model.computerDrawCoefficient();
        else
            model.computerDecide();
        noticeNewTurn(state);
    }
    return thrown;
}
