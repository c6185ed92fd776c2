#pragma once

#include "game/ComputerPlayer.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

// The dice as a failure message shows them: faces, a star on dice out of play.
inline std::string diceText(const DiceState& dice) {
    std::string text;
    for (int die = 0; die < kDiceCount; ++die)
        text += std::to_string(dice.face[die]) + (dice.inPlay[die] ? "" : "*") + " ";
    return text;
}

// Dice showing these faces, in play unless inPlay says 0 for them.
inline DiceState diceShowing(std::initializer_list<int> faces,
                             std::initializer_list<int> inPlay = {}) {
    DiceState dice;
    int die = 0;
    for (int face : faces)
        dice.face[die++] = face;
    die = 0;
    for (int flag : inPlay)
        dice.inPlay[die++] = flag;
    return dice;
}

// A game state for the computer player's decisions, with no turn model.
class ComputerPlayerFixture : public ::testing::Test {
  protected:
    // One player, the given column types, empty sheets, after the first throw.
    void columns(std::initializer_list<int> types) {
        game = GameState{};
        game.settings.playerCount = 1;
        game.settings.columnCount = int(types.size());
        int c = 0;
        for (int type : types)
            game.settings.columnTypes[c++] = type;
        newSheets(game);
        game.currentPlayer = 0;
        game.throwsLeft = 2;
    }

    GameState game;
    DiceState dice;
};
