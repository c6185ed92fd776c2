/*
 * Runs a game in play by passing time, input and drawing on to the game flow, the game screen and
 * the menu system. Keys and mouse events reach both the menu elements and the game. The shared
 * pointer keeps the last motion position, which drags, clicks and the next draw read.
 */
#include "app/screens/GamePlayScreen.h"

#include "app/screens/Pointer.h"
#include "app/screens/ScreenFrame.h"
#include "app/screens/ScreenManager.h"
#include "game/GameFlow.h"
#include "game/GameScreen.h"
#include "game/MenuFlow.h"
#include "gui/MenuSystem.h"

#include <algorithm>

GamePlayScreen::GamePlayScreen(GameFlow& flow, MenuFlow& menuFlow, MenuSystem& menu,
                               GameScreen& screen, ScreenFrame& frame, ScreenManager& screens,
                               Pointer& pointer)
    : flow_(flow), menuFlow_(menuFlow), menu_(menu), screen_(screen), frame_(frame),
      screens_(screens), pointer_(pointer) {}

// The messages of a frame in which the game ended are the menus' own.
void GamePlayScreen::update(float dt) {
    flow_.gameUpdate(dt);
    // Comes after gameUpdate, so the marker follows the turn as this frame left it.
    screen_.updateMarker(computerMarker_, flow_.computerPlaying(), dt);
    menuFlow_.handleStoredMessages(dt, !screens_.changePending());
}

void GamePlayScreen::draw() {
    frame_.openBehind(screen_.sceneView());
    // The sky is drawn from inside the game's drawing through this callback, so lowestSkyShown is
    // read at that moment and not before the call. The menu elements and the cursor follow on top.
    screen_.drawGameScreen(screenTurnOf(flow_), pointer_.x, pointer_.y,
                           [this] { frame_.drawSkyBehind(screen_.lowestSkyShown()); });
    menu_.draw();
    frame_.close(true);
}

// U and H are taken here and do not reach gameKey; the menu system still gets each key press
// afterwards.
void GamePlayScreen::handleKey(SDLKey key) {
    if (key == SDLK_ESCAPE)
        menuFlow_.pause();
    else if (key == SDLK_u)
        flow_.undo();
    else if (key == SDLK_h)
        flow_.showHint();
    else
        flow_.gameKey(key);
}

bool GamePlayScreen::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
        handleKey(event.key.keysym.sym);
        menu_.keyDown(event.key.keysym.unicode);
        return true;
    case SDL_KEYUP:
        menu_.keyUp(event.key.keysym.unicode);
        return true;
    case SDL_MOUSEMOTION:
        // Must run before pointer_ is updated, since the drag is the difference from the previous
        // position: 100 to 110 gives dx 10.
        if (pointer_.buttonsHeld[2])
            dragCamera(event.motion.x - pointer_.x, event.motion.y - pointer_.y);
        menu_.mouseMove(event.motion.x, event.motion.y);
        pointer_.x = event.motion.x;
        pointer_.y = event.motion.y;
        flow_.moveFlick(pointer_.x, pointer_.y, float(SDL_GetTicks()));
        return true;
    case SDL_MOUSEBUTTONDOWN:
        // SDL counts buttons from 1, the menus from 0: left becomes 0, right 2.
        menu_.mouseDown(event.button.x, event.button.y, event.button.button - 1);
        if (event.button.button != SDL_BUTTON_LEFT)
            return true;
        // With the dice in the hand the throw waits for the release, which
        // gives it the pointer's motion.
        if (flow_.canFlick())
            flow_.startFlick(pointer_.x, pointer_.y, float(SDL_GetTicks()));
        else
            flow_.gameClick(pointer_.x, pointer_.y);
        return true;
    case SDL_MOUSEBUTTONUP:
        menu_.mouseUp(event.button.x, event.button.y, event.button.button - 1);
        // Sent on every left release, even when the press was a plain click and started no flick.
        if (event.button.button == SDL_BUTTON_LEFT)
            flow_.endFlick(event.button.x, event.button.y, float(SDL_GetTicks()));
        return true;
    default:
        return true;
    }
}

// The orbit view turns with a right-button drag.
void GamePlayScreen::dragCamera(int dx, int dy) {
    // One pixel turns the camera one degree. Yaw runs on without a limit, while pitch stops at its
    // bounds: 365 with dy 10 ends at 370.
    screen_.yaw += float(dx);
    screen_.pitch = std::clamp(screen_.pitch + float(dy), kPitchMin, kPitchMax);
}
