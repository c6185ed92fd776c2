#pragma once

#include "app/screens/Screen.h"
#include "logo/LogoSequence.h"

#include <memory>

class Renderer;
class ScreenManager;

// The intro logo, shown once at start-up. A key or a click ends it at once;
// at its end the menus follow.
class IntroScreen : public Screen {
  public:
    IntroScreen(Renderer& renderer, ScreenManager& screens);
    ~IntroScreen() override;

    void left() override;
    void update(float dt) override;
    void draw() override;
    bool handleEvent(const SDL_Event& event) override;

  private:
    Renderer& renderer_;
    ScreenManager& screens_;
    // Made on the first frame and released when the intro is left.
    std::unique_ptr<LogoSequence> sequence_;
    float frameMs_ = 0;
    bool skipRequested_ = false;
};
