#pragma once

#include "app/TitlePicture.h"
#include "app/screens/Screen.h"

class Renderer;
class ScreenManager;

// The title picture between the intro and the menus: it fades in and out
// unless a key or a click skips it.
class TitleScreen : public Screen {
  public:
    TitleScreen(Renderer& renderer, TextureManager& textures, ScreenManager& screens);

    // Loads the picture; the log says when there is none.
    void entered() override;
    // Gives the tiles back and leaves a cleared screen.
    void left() override;
    void update(float) override {}
    void draw() override;
    bool handleEvent(const SDL_Event& event) override;

  private:
    Renderer& renderer_;
    ScreenManager& screens_;
    TitlePicture title_;
};
