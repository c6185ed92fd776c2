#pragma once

#include "app/screens/Screen.h"

class GameFlow;
class GameScreen;
class GuiElement;
class MenuFlow;
class MenuSystem;
class ScreenFrame;
class ScreenManager;
struct Pointer;

// A game in play: the table, the dice and the sheet's elements; clicks and
// keys go to the game flow, the script's messages to the game.
class GamePlayScreen : public Screen {
  public:
    // Degrees: the orbit camera stays above the table.
    static constexpr float kPitchMin = 312, kPitchMax = 370;

    GamePlayScreen(GameFlow& flow, MenuFlow& menuFlow, MenuSystem& menu, GameScreen& screen,
                   ScreenFrame& frame, ScreenManager& screens, Pointer& pointer);

    // The element that turns during a computer's turn; none is fine.
    void setComputerMarker(GuiElement* marker) { computerMarker_ = marker; }

    void update(float dt) override;
    void draw() override;
    bool handleEvent(const SDL_Event& event) override;

  private:
    void handleKey(SDLKey key);
    void dragCamera(int dx, int dy);

    GameFlow& flow_;
    MenuFlow& menuFlow_;
    MenuSystem& menu_;
    GameScreen& screen_;
    ScreenFrame& frame_;
    ScreenManager& screens_;
    Pointer& pointer_;
    GuiElement* computerMarker_ = nullptr;
};
