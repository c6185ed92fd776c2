#pragma once

#include "app/ApplicationFrame.h"
#include "device/gl/GlDevice.h"
#include "engine/Renderer.h"
#include "engine/texture/TextureManager.h"
#include "game/GameState.h"

#include <SDL/SDL.h>

enum class AppState { Starting, Menu, Game, Rules };

// The one game object: owns every subsystem, dispatches each frame by state
// and routes input.
class Application : public ApplicationFrame {
  public:
    // Reads data/config.ini; throws FileException when it cannot be opened.
    Application();
    // Writes data/config.ini; a failure is logged, never thrown.
    ~Application() override;

    void init() override;
    void shutdown() override;
    void draw() override;
    void update() override;
    virtual void resetVideo();

    void readConfig();
    void writeConfig();

    // Routes one input event by the current state. Returns false when the
    // event stops the pumping for this frame.
    bool handleEvent(const SDL_Event& event);
    void pumpEvents();

    // Each outlives what is declared after it: the device the renderer,
    // the renderer the textures made on it.
    GlDevice device;
    Renderer renderer{device};
    TextureManager textures{renderer};
    GameState game;
    AppState state = AppState::Starting;
    float cameraPitch = 0;
    float cameraYaw = 0;
    int mouseX = 0, mouseY = 0;
    int mouseButtonsHeld[3] = {0, 0, 0};
    float rulesScroll = 100;
    int rulesLineCount = 0;

  private:
    // Start-up: the intro logo, played to its end.
    void playIntro();
    bool handleMenuEvent(const SDL_Event& event);
    bool handleGameEvent(const SDL_Event& event);
    void handleRulesEvent(const SDL_Event& event);
    void scrollRules(float amount);
    void leaveRules();

    // The game's and the menu's reactions, filled in by the menu flow, the
    // turn flow and the GUI.
    void menuMessages(float dt);
    void gameUpdate(float dt);
    void gameClick();
    bool menuEscape();            // true when it stops the pumping
    void pauseGame();
    bool menuClickWhileCredits(); // true when the click closed the credits
    void keyDown(int unicode);
    void keyUp(int unicode);
    void mouseMove(int x, int y);
    void mouseDown(int x, int y, int button);
    void mouseUp(int x, int y, int button);

    bool sdlStarted_ = false;
};
