#pragma once

#include "app/ApplicationFrame.h"
#include "app/FrameStats.h"
#include "app/GamePaths.h"
#include "app/SoundManager.h"
#include "app/WindowPlacement.h"
#include "device/gl/GlDeviceFactory.h"
#include "engine/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/texture/TextureManager.h"
#include "game/GameFlow.h"
#include "game/GameScenes.h"
#include "game/GameScreen.h"
#include "game/GameState.h"
#include "game/MenuFlow.h"
#include "game/RulesPage.h"
#include "gui/Font.h"
#include "gui/MenuSystem.h"

#include <SDL/SDL.h>
#include <memory>

enum class AppState { Starting, Menu, Game, Rules };

// The one game object: owns every subsystem, dispatches each frame by state
// and routes input.
class Application : public ApplicationFrame, private TurnEvents, private MenuHost {
  public:
    // Reads the settings (data/config.ini unless told otherwise) and the
    // players' file beside them; throws FileException when the settings
    // cannot be opened.
    explicit Application(const SettingsFiles& settingsFiles = {});
    // The same on the device given (a test's) instead of OpenGL.
    explicit Application(std::unique_ptr<Device> device);
    Application(const SettingsFiles& settingsFiles, std::unique_ptr<Device> device);
    // Writes the settings back; a failure is logged, never thrown.
    ~Application() override;

    void init() override;
    void shutdown() override;
    void draw() override;
    void update() override;
    // A failed change keeps the mode that ran before and puts the settings
    // back to it, so that a mode that failed is never stored; it throws only
    // when no device runs afterwards.
    void resetVideo() override;

    void readConfig();
    void writeConfig();

    // Routes one input event by the current state. Returns false when the
    // event stops the pumping for this frame.
    bool handleEvent(const SDL_Event& event);
    void pumpEvents();

    // Frame times and the game's own CPU time, printed at exit when asked.
    FrameStats stats;
    // The title picture fades in and out unless a key or a click skips it.
    bool showTitle = true;

    // Each outlives what is declared after it: the device the renderer,
    // the renderer the textures made on it.
    std::unique_ptr<Device> ownedDevice;
    Device& device = *ownedDevice;
    Renderer renderer{device};
    TextureManager textures{renderer};
    GameState game;
    MenuSystem menu;
    DiceTable table;
    DiceBounceSound diceSound{SoundManager::instance(), game.settings.soundOn};
    // Plays with a copy of game.settings taken when a game starts.
    GameFlow flow{game.settings, menu, table};
    MenuFlow menuFlow{menu, game.settings, flow, *this};
    GameScenes scenes{renderer};
    // Draws the table and dice during a game and finds the die under the
    // mouse for the turn flow.
    GameScreen screen{renderer, scenes, table.dice, table.state};
    Font font;
    RulesPage rules;
    MenuPictures pictures;
    // The players' names and photos, read with the settings and written
    // back with them from what the players' menu shows.
    PlayerRoster roster;
    int facePictures[6] = {-1, -1, -1, -1, -1, -1};
    int cursorPicture = -1;
    // The view the background is drawn with: the game camera's during a
    // game, the sky's own turn in the menus.
    Matrix4 backgroundView;
    AppState state = AppState::Starting;
    int mouseX = 0, mouseY = 0;
    int mouseButtonsHeld[3] = {0, 0, 0};

  private:
    // Start-up steps.
    void startSdl();
    void startVideo();
    // The intro logo, played to its end.
    void playIntro();
    void startSound();
    void playTitle();
    void loadPictures();
    void startFont();
    void menuSetup();
    void loadScenes();

    // Frame drawing.
    void openFrame();
    void drawBackground();
    void closeFrame();
    void drawRules();
    void drawRulesScrollBar(float height);
    void drawMenus();

    // TurnEvents
    void gameEnded(const GameState&) override;
    // MenuHost
    void showRules() override;
    void enterGame() override;
    void resumeGame() override;
    void enterMenus() override;
    void quitGame() override;
    void musicSwitched(bool on) override;
    int displayWidth() const override { return renderer.screenWidth(); }
    int displayHeight() const override { return renderer.screenHeight(); }
    bool displayFullScreen() const override;

    bool handleMenuEvent(const SDL_Event& event);
    bool handleGameEvent(const SDL_Event& event);
    void handleRulesEvent(const SDL_Event& event);
    void dragCamera(int dx, int dy);
    void leaveRules();

    void menuMessages(float dt);
    void gameUpdate(float dt);
    void gameClick();
    bool menuEscape(); // true when it stops the pumping
    void pauseGame();
    bool menuClickWhileCredits(); // true when the click closed the credits

    SettingsFiles settingsFiles_;
    // Measured before the first window: windows fit it.
    ScreenSize desktop_;
    bool sdlStarted_ = false;
    int noMenuText_ = -1;
    bool menuReady_ = false;
    // The sky's projection and view, taken at the frame's opening, for the
    // sky drawn behind the game's table.
    Matrix4 skyProjection_, skyView_;
    GuiElement* computerMarker_ = nullptr;
};
