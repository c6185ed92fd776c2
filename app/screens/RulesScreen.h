#pragma once

#include "app/screens/Screen.h"

class Font;
class Renderer;
class RulesPage;
class ScreenFrame;
class ScreenManager;

// The rules page over the sky: the keys and the wheel scroll it, Escape or
// any other button goes back to the menus.
class RulesScreen : public Screen {
  public:
    static constexpr float kScrollStep = 10;

    RulesScreen(RulesPage& rules, Font& font, Renderer& renderer, ScreenFrame& frame,
                ScreenManager& screens);

    void update(float) override {}
    void draw() override;
    bool handleEvent(const SDL_Event& event) override;

  private:
    void drawScrollBar(float height);
    void leave();

    RulesPage& rules_;
    Font& font_;
    Renderer& renderer_;
    ScreenFrame& frame_;
    ScreenManager& screens_;
};
