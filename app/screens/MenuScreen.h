#pragma once

#include "app/screens/Screen.h"

class Font;
class FrameStats;
class MenuFlow;
class MenuFocus;
class MenuSystem;
class Renderer;
class ScreenFrame;
struct Pointer;

// The menus over the drifting sky: the script's elements take the input, the
// menu flow their messages.
class MenuScreen : public Screen {
  public:
    MenuScreen(MenuSystem& menu, MenuFlow& menuFlow, MenuFocus& focus, Font& font,
               Renderer& renderer, ScreenFrame& frame, FrameStats& stats, Pointer& pointer);

    void update(float dt) override;
    void draw() override;
    bool handleEvent(const SDL_Event& event) override;

  private:
    void drawMenus();

    MenuSystem& menu_;
    MenuFlow& menuFlow_;
    MenuFocus& focus_;
    Font& font_;
    Renderer& renderer_;
    ScreenFrame& frame_;
    FrameStats& stats_;
    Pointer& pointer_;
    int noMenuText_ = -1;
};
