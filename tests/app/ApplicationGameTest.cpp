#include "app/Application.h"
#include "gui/GuiButton.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

SDL_Event leftButtonDown() {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    return e;
}

class ApplicationGameTest : public ::testing::Test {
  protected:
    ApplicationGameTest() {
        std::filesystem::create_directory("data");
        std::ofstream("data/config.ini") << "*NBPLAYER 1\n*NBCOLUMN 1\n*IDCOL1 4\n";
    }
    TempDir dir;
};

// Clicks, frames and the script's stored messages reach the game in play.
TEST_F(ApplicationGameTest, RoutesInputAndMessagesToTheGame) {
    Application app;
    app.game.settings.control[0] = 0;
    auto button = std::make_unique<GuiButton>();
    button->setName("BUT_COL1_YAM");
    GuiElement* yam = app.menu.addElement(std::move(button), "");
    app.menu.addAction({yam->id, EVENT_STATE_PRESS, 0}, ACTION_STORE, yam->id, 0);
    app.state = AppState::Game;
    app.flow.newGame();
    ASSERT_TRUE(app.flow.diceInHand());
    app.handleEvent(leftButtonDown());
    EXPECT_FALSE(app.flow.diceInHand()) << "the click released the dice";
    EXPECT_EQ(app.flow.game().throwsLeft, 2);

    // At rest with five sixes, the next click reads them.
    for (RigidBody& die : app.table.bodies) {
        die.position = {die.position.x, 0.005f, die.position.z};
        die.velocity = die.angularVelocity = {};
        die.orientation = {0, 1, 0, 0}; // face 6 up: half a turn about x
    }
    app.handleEvent(leftButtonDown());
    ASSERT_EQ(app.flow.phase(), TurnPhase::Choose);
    app.menu.postEvent(yam->id, EVENT_STATE_PRESS, 0);
    app.update(); // the menu stores the message
    app.update(); // the game takes it
    EXPECT_EQ(app.flow.game().players[0].sheet.cells[0][CellYam], 90);
}

TEST_F(ApplicationGameTest, TheEndOfAGameReturnsToTheMenus) {
    Application app;
    app.game.settings.control[0] = 1;
    app.state = AppState::Game;
    app.flow.newGame();
    for (int frame = 0; frame < 1000 && app.state == AppState::Game; ++frame)
        app.flow.gameUpdate(GameFlow::kComputerPause);
    EXPECT_EQ(app.state, AppState::Menu);
    EXPECT_TRUE(app.flow.finished());
}

} // namespace
