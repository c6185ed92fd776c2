#pragma once

#include <SDL/SDL.h>

// The application's screens. Starting is the intro logo, shown once.
enum class AppState { Starting, Title, Menu, Game, Rules };

// One screen: it owns its update, its drawing and its input. A screen asks
// the ScreenManager for the next one; the manager applies the change.
class Screen {
  public:
    virtual ~Screen() = default;
    // Called when the screen becomes the current one, and when it stops
    // being it.
    virtual void entered() {}
    virtual void left() {}
    // dt: milliseconds since the previous update.
    virtual void update(float dt) = 0;
    virtual void draw() = 0;
    // False when the event stops the pumping for this frame.
    virtual bool handleEvent(const SDL_Event& event) = 0;
};
