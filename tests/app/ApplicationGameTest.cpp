/*
 * Drives a whole Application with hand-made SDL events and explicit updates, with no event loop of
 * its own. The fixture writes a small configuration before each test builds its Application. The
 * tests then follow a throw from click to score, a game that plays to its end on updates alone,
 * and a camera drag interrupted by a pause.
 */
#include "app/Application.h"
#include "game/TableHeight.h"
#include "gui/GuiButton.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

SDL_Event button(Uint8 type, Uint8 which) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    return e;
}

SDL_Event leftButtonDown() {
    return button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
}

SDL_Event leftButtonUp() {
    return button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
}

SDL_Event key(SDLKey sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    return e;
}

SDL_Event motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    // Coordinates are stored as Uint16, so a negative argument would wrap: -1 becomes 65535.
    e.motion.x = Uint16(x);
    e.motion.y = Uint16(y);
    return e;
}

class ApplicationGameTest : public ::testing::Test {
  protected:
    ApplicationGameTest() {
        // Members are constructed before this body runs, so dir already exists when the relative
        // path is created.
        std::filesystem::create_directory("data");
        std::ofstream("data/config.ini") << "*NBPLAYER 1\n*NBCOLUMN 1\n*IDCOL1 4\n";
    }
    TempDir dir;
};

// Clicks, frames and the script's stored messages reach the game in play.
TEST_F(ApplicationGameTest, RoutesInputAndMessagesToTheGame) {
    Application app;
    app.game.settings.control[0] = 0;
    // This local hides the button() helper for the rest of the test; leftButtonDown() and
    // leftButtonUp() still reach it.
    auto button = std::make_unique<GuiButton>();
    button->setName("BUT_COL1_YAM");
    // Ownership moves into the menu here, so the test goes on with the returned pointer, whose id
    // links the action to the later message.
    GuiElement* yam = app.menu.addElement(std::move(button), "");
    app.menu.addAction({yam->id, EVENT_STATE_PRESS, 0}, ACTION_STORE, yam->id, 0);
    app.screens.show(AppState::Game);
    app.flow.newGame();
    ASSERT_TRUE(app.flow.diceInHand());
    app.handleEvent(leftButtonDown());
    EXPECT_TRUE(app.flow.diceInHand()) << "the press may start a flick";
    app.handleEvent(leftButtonUp());
    EXPECT_FALSE(app.flow.diceInHand()) << "the click released the dice";
    EXPECT_EQ(app.flow.game().throwsLeft, 2);

    // At rest with five sixes, the next click reads them.
    for (RigidBody& die : app.table.bodies) {
        // Only the height changes: keeping x and z leaves the dice where they were across the
        // table, each centre half a die above the felt.
        die.position = {die.position.x, kFeltHeight + kDieHalfExtent, die.position.z};
        die.velocity = die.angularVelocity = {};
        die.orientation = {0, 1, 0, 0}; // face 6 up: half a turn about x
    }
    // One step more than the rest span, so the dice have lain still long enough before the click
    // that reads them.
    app.flow.gameUpdate(DiceThrow::kRestSpanMs + DiceThrow::kStepMs);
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
    app.screens.show(AppState::Game);
    app.flow.newGame();
    // The frame limit makes a game that never finishes fail the checks below instead of hanging
    // the test.
    for (int frame = 0; frame < 1000 && !app.screens.changePending(); ++frame)
        app.gameScreen.update(GameFlow::kComputerPause);
    // The loop updates the game screen directly and stops while the change is still pending, so
    // the test applies it itself.
    app.screens.applyChange();
    EXPECT_EQ(app.screens.state(), AppState::Menu);
    EXPECT_TRUE(app.flow.finished());
}

// A right drag turns the orbit camera; a right button released while the
// pause menu is up leaves plain motion alone after the game resumes.
TEST_F(ApplicationGameTest, TheRightButtonReleasedDuringThePauseIsNotHeldAfter) {
    Application app;
    app.screens.show(AppState::Game);
    app.handleEvent(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT));
    app.handleEvent(motion(10, 0));
    float draggedYaw = app.screen.yaw;
    EXPECT_NE(draggedYaw, 0) << "a right drag turns the camera";
    app.handleEvent(key(SDLK_ESCAPE));
    ASSERT_EQ(app.screens.state(), AppState::Menu) << "paused";
    // This release arrives while the menu is showing, so the game must learn of it even though it
    // is not the current screen.
    app.handleEvent(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT));
    app.screens.show(AppState::Game);
    // Moving from x = 10 to 40 would change the yaw if the right button still counted as held.
    app.handleEvent(motion(40, 0));
    EXPECT_EQ(app.screen.yaw, draggedYaw);
}

} // namespace
