/*
 * Shows the script's menus and offers each input to its takers in a fixed order. The menu flow
 * comes first for Escape and for clicks, then the keyboard focus, and the menu elements get what
 * is left. Returning false ends the event pumping for the frame.
 */
#include "app/screens/MenuScreen.h"

#include "app/FrameStats.h"
#include "app/screens/ScreenFrame.h"
#include "engine/Renderer.h"
#include "game/MenuFlow.h"
#include "gui/Font.h"
#include "gui/MenuFocus.h"
#include "gui/MenuSystem.h"

MenuScreen::MenuScreen(MenuSystem& menu, MenuFlow& menuFlow, MenuFocus& focus, Font& font,
                       Renderer& renderer, ScreenFrame& frame, FrameStats& stats, Pointer& pointer)
    : menu_(menu), menuFlow_(menuFlow), focus_(focus), font_(font), renderer_(renderer),
      frame_(frame), stats_(stats), pointer_(pointer) {}

void MenuScreen::update(float dt) {
    menuFlow_.handleStoredMessages(dt, false);
}

void MenuScreen::draw() {
    frame_.open();
    drawMenus();
    frame_.close(true);
    stats_.menuFrameDrawn();
}

// Without a menu script there is nothing to click: say so on the screen as
// well as in the log, and let the window's close button end the game.
void MenuScreen::drawMenus() {
    if (!menu_.elements().empty()) {
        menu_.draw();
        return;
    }
    // A negative handle means the text is not built yet. It is made on the first draw that needs
    // it and reused afterwards, so the font gains one text and not one per frame.
    if (noMenuText_ < 0) {
        noMenuText_ = font_.addTextUtf8("No menu script: see log.txt", -1);
        font_.uploadPages(noMenuText_);
    }
    font_.drawText2D(noMenuText_, renderer_.screenWidth() / 2, renderer_.screenHeight() / 2, 0, 0,
                     1, 1);
}

bool MenuScreen::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
        // An Escape that the menu flow does not take goes on to the focus and the elements like
        // any other key.
        if (event.key.keysym.sym == SDLK_ESCAPE && menuFlow_.escape())
            return false;
        // A key the focus takes is kept from the elements, so one press does not act twice.
        if (focus_.keyDown(event.key.keysym.sym, event.key.keysym.mod & KMOD_SHIFT))
            return true;
        menu_.keyDown(event.key.keysym.unicode);
        return true;
    case SDL_KEYUP:
        menu_.keyUp(event.key.keysym.unicode);
        return true;
    case SDL_MOUSEMOTION:
        pointer_.x = event.motion.x;
        pointer_.y = event.motion.y;
        menu_.mouseMove(pointer_.x, pointer_.y);
        return true;
    case SDL_MOUSEBUTTONDOWN:
        // A click taken during the credits does not also press an element beneath them.
        if (menuFlow_.clickWhileCredits())
            return false;
        menu_.mouseDown(event.button.x, event.button.y, event.button.button - 1);
        return true;
    case SDL_MOUSEBUTTONUP:
        menu_.mouseUp(event.button.x, event.button.y, event.button.button - 1);
        return true;
    default:
        return true;
    }
}
