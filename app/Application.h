#pragma once

#include "app/ApplicationFrame.h"
#include "app/FrameClock.h"
#include "app/FrameStats.h"
#include "app/GamePaths.h"
#include "app/SoundManager.h"
#include "app/WindowPlacement.h"
#include "app/screens/GamePlayScreen.h"
#include "app/screens/IntroScreen.h"
#include "app/screens/MenuScreen.h"
#include "app/screens/Pointer.h"
#include "app/screens/RulesScreen.h"
#include "app/screens/ScreenFrame.h"
#include "app/screens/ScreenManager.h"
#include "app/screens/TitleScreen.h"
#include "device/gl/GlDeviceFactory.h"
#include "engine/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/texture/TextureManager.h"
#include "game/GameFlow.h"
#include "game/GameRecordFile.h"
#include "game/GameRecorder.h"
#include "game/GameScenes.h"
#include "game/GameScreen.h"
#include "game/GameState.h"
#include "game/MenuFlow.h"
#include "game/ScoreKeeper.h"
#include "game/expert/StrategyFile.h"
#include "gui/Font.h"
#include "gui/MenuFocus.h"
#include "gui/MenuSystem.h"
#include "gui/RulesPage.h"

#include <SDL/SDL.h>
#include <memory>

// The one game object: owns every subsystem and the screens, runs the
// current screen each frame and routes input to it.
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

    // Routes one input event to the current screen, then applies the change
    // of screen it asked for. Returns false when the event stops the pumping
    // for this frame.
    bool handleEvent(const SDL_Event& event);
    void pumpEvents();

    // Frame times and the game's own CPU time, printed at exit when asked.
    FrameStats stats;
    // Meters the driver's calls so that the statistics tell the game's CPU
    // time apart from the driver's.
    void meterDriverTime();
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
    MenuFocus menuFocus{menu};
    DiceTable table;
    DiceBounceSound diceSound{SoundManager::instance(), game.settings.soundOn};
    // Plays with a copy of game.settings taken when a game starts.
    GameFlow flow{game.settings, menu, table};
    MenuFlow menuFlow{menu, game.settings, flow, *this};
    // The expert seats' tables, read at start-up; none when they cannot be.
    std::unique_ptr<StrategyTables> strategyTables;
    // scores.txt beside the settings file written, when there is one.
    ScoreKeeper scores;
    // Every game played is written as its record as it goes, so that it can
    // be continued after a quit or a crash and watched again once finished.
    GameRecordFile recordFile;
    GameRecorder recorder;
    GameScenes scenes{renderer};
    // Draws the table and dice during a game and finds the die under the
    // mouse for the turn flow.
    GameScreen screen{renderer, scenes, table.dice, flow.game().dice};
    Font font;
    RulesPage rules;
    MenuPictures pictures;
    // The players' names and photos, read with the settings and written
    // back with them from what the players' menu shows.
    PlayerRoster roster;
    int facePictures[6] = {-1, -1, -1, -1, -1, -1};
    FrameClock clock;
    Pointer pointer;
    ScreenManager screens;
    ScreenFrame frame{renderer, textures, scenes, clock, stats, pointer};
    IntroScreen introScreen{renderer, screens};
    TitleScreen titleScreen{renderer, textures, screens};
    MenuScreen menuScreen{menu, menuFlow, menuFocus, font, renderer, frame, stats, pointer};
    GamePlayScreen gameScreen{flow, menuFlow, menu, screen, frame, screens, pointer};
    RulesScreen rulesScreen{rules, font, renderer, frame, screens};

  private:
    // Start-up steps.
    void startSdl();
    void startVideo();
    void startSound();
    // The intro or the title picture, run to its end before anything else
    // loads.
    void playStartScreen(AppState state);
    void loadPictures();
    void startFont();
    void menuSetup();
    void loadScenes();
    void loadStrategyTables();
    // A kept game that cannot be continued is left alone; the log says why.
    void logKeptGameProblem() const;
    // Reads the record at path; false, with the reason logged, when it holds
    // no game to play.
    bool readKeptGame(const std::string& path, GameRecord& record) const;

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
    // The kept games: the unfinished one to continue, the latest finished
    // one to watch again.
    bool gameToContinue() const override;
    bool continueGame() override;
    bool watchAgain() override;
    std::string keptGameProblem() const override;

    SettingsFiles settingsFiles_;
    // Measured before the first window: windows fit it.
    ScreenSize desktop_;
    bool sdlStarted_ = false;
    bool menuReady_ = false;
};
