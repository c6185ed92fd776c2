/*
 * Drives a whole Application through its life and checks what it leaves behind: settings, screen
 * state, config.ini and log.txt. Construction reads the settings, resetVideo, run and handleEvent
 * act on them, and destruction writes them back, so many tests close the application in an inner
 * block before they read a file. The fixture gives each of its tests a data/config.ini for 3
 * players in a scratch folder. Devices that refuse a mode and applications that count their calls
 * stand in for real faults and endless runs. The last test checks FrameClock by itself.
 */
#include "app/Application.h"
#include "app/Exception.h"
#include "app/FrameClock.h"
#include "app/Log.h"
#include "device/recording/RecordingDevice.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

SDL_Event key(int sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLKey(sym);
    return e;
}

// Serves for press and release alike, as the type is passed in. The wheel also arrives as a
// button, so scrolling is tested through this helper. Coordinates are cast to Uint16 and must not
// be negative.
SDL_Event button(int type, int which, int x = 10, int y = 10) {
    SDL_Event e{};
    e.type = Uint8(type);
    e.button.button = Uint8(which);
    e.button.x = Uint16(x);
    e.button.y = Uint16(y);
    return e;
}

// Sets the position but not the relative movement, so a drag has to be worked out from successive
// positions.
SDL_Event motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = Uint16(x);
    e.motion.y = Uint16(y);
    return e;
}

class ApplicationTest : public ::testing::Test {
  protected:
    // Members are built before this body runs, so dir is already in place when the relative paths
    // are used. The 3 differs from the default of 2 players, which shows that a value really came
    // from the file.
    ApplicationTest() {
        std::filesystem::create_directory("data");
        std::ofstream("data/config.ini") << "*NBPLAYER 3\n";
    }
    TempDir dir;
};

TEST_F(ApplicationTest, ReadsConfigAtConstructionAndWritesItAtDestruction) {
    {
        // The inner block ends the application's life, and so writes the file, before the file is
        // read below.
        Application app;
        EXPECT_EQ(app.game.settings.playerCount, 3);
        app.game.settings.playerCount = 5;
    }
    std::ifstream file("data/config.ini");
    // The empty braces are the end-of-stream iterator, so the whole file is taken, newlines
    // included; a file that did not open gives an empty string.
    std::string text((std::istreambuf_iterator<char>(file)), {});
    EXPECT_NE(text.find("*NBPLAYER 5\n"), std::string::npos);
}

TEST_F(ApplicationTest, UnwritableConfigAtExitIsLoggedNotThrown) {
    // The exception is expected on the first line of log.txt, so the log starts afresh before the
    // application exists.
    restartLog();
    {
        // The constructor must read config.ini before the write is blocked. The failure then comes
        // in the destructor, where an exception that escaped would end the program.
        Application app;
        // A directory where the temporary file goes makes the write fail.
        std::filesystem::create_directory("data/config.ini.tmp");
    }
    std::ifstream log("log.txt");
    std::string line;
    std::getline(log, line);
    EXPECT_EQ(line, "Exception: config.ini->cannot be open");
    std::ifstream file("data/config.ini");
    std::string text((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(text, "*NBPLAYER 3\n"); // the previous file is whole
}

TEST_F(ApplicationTest, SettingsAreReadAndKeptWhereTheFilesSay) {
    std::ofstream("shipped.ini") << "*NBPLAYER 4\n";
    struct Case {
        SettingsFiles files;
        int playersRead;
        bool kept; // mine.ini written at exit
    };
    // The files are given as readFrom, writeTo and recordFolder. An empty readFrom leaves the
    // built-in settings, and an empty writeTo means that nothing is written at exit.
    const Case cases[] = {
        {{"shipped.ini", "mine.ini", ""}, 4, true},
        {{"", "mine.ini", ""}, Settings{}.playerCount, true},
        {{"shipped.ini", "", ""}, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files.readFrom + " -> " + c.files.writeTo);
        // The first two cases write mine.ini; left in place, it would make the third case look as
        // if it had kept its settings.
        std::filesystem::remove("mine.ini");
        restartLog();
        {
            Application app(c.files);
            EXPECT_EQ(app.game.settings.playerCount, c.playersRead);
            // 5 is neither the shipped 4 nor the default 2, so finding it in mine.ini proves that
            // the settings in memory were written at exit.
            app.game.settings.playerCount = 5;
        }
        std::ifstream mine("mine.ini");
        std::string text((std::istreambuf_iterator<char>(mine)), {});
        EXPECT_EQ(text.find("*NBPLAYER 5\n") != std::string::npos, c.kept) << text;
        EXPECT_FALSE(std::filesystem::exists("log.txt")) << "nothing went wrong";
        // The file read from is never the one written here, so it still says 4 after the change to
        // 5.
        std::ifstream shipped("shipped.ini");
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(shipped)), {}), "*NBPLAYER 4\n");
    }
}

// Counts the frames run gives; a frame also ends the run, so that a fault
// cannot loop for ever.
struct FrameCountingApplication : Application {
    void update() override {
        ++updates;
        quit = 1;
    }
    void draw() override { ++draws; }
    int updates = 0, draws = 0;
};

TEST_F(ApplicationTest, FailedInitIsLoggedAndRunsNoFrame) {
    // The dummy video driver has no OpenGL, so init fails.
    restartLog();
    FrameCountingApplication app;
    app.run();
    EXPECT_EQ(app.updates, 0);
    EXPECT_EQ(app.draws, 0);
    // The override of update would set this too, but it never ran, so the 1 comes from the failed
    // start.
    EXPECT_EQ(app.quit, 1);
    EXPECT_EQ(app.screens.state(), AppState::Starting);
    // Lines before it may tell of a missing window icon (no data here).
    std::ifstream log("log.txt");
    std::string line;
    // The body is empty on purpose: the loop stops at the first line without the prefix and leaves
    // it in line for the check below. rfind from position 0 tests only the start of the line.
    while (std::getline(log, line) && line.rfind("No window icon", 0) == 0) {
    }
    EXPECT_EQ(line.rfind("Exception: cannot create the graphics device", 0), 0u) << line;
}

std::string fileText(const char* path) {
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), {});
}

// A kept game written by a later version is left as it is, and the log
// tells why it cannot be continued.
TEST_F(ApplicationTest, AKeptGameOfALaterVersionIsLoggedAndLeftAlone) {
    std::filesystem::create_directory("games");
    const std::string later = "dezzaro-record 2\nsettings of a later kind\n";
    // The temporary stream closes at the end of this statement, so the record is complete on disk
    // before the application looks for it.
    std::ofstream("games/game.rec") << later;
    restartLog();
    { Application app(SettingsFiles{"", "", "games/"}, std::make_unique<RecordingDevice>()); }
    EXPECT_NE(fileText("log.txt").find("games/game.rec: written by a newer version"),
              std::string::npos)
        << fileText("log.txt");
    EXPECT_EQ(fileText("games/game.rec"), later);
}

// A display that cannot be set to one width, or to any once told so.
struct ModeRefusingDevice : RecordingDevice {
    // A refusal returns before the base class is called, so the recording device never hears of
    // the refused mode.
    bool setWindowMode(int width, int height, int bitsPerPixel, bool fullScreen) override {
        return width != refusedWidth && !refuseAll &&
               RecordingDevice::setWindowMode(width, height, bitsPerPixel, fullScreen);
    }
    // No test asks for a width of 0, so by default nothing is refused.
    int refusedWidth = 0;
    bool refuseAll = false;
};

// The options menu applies a resolution while the game runs: one the display
// cannot take leaves the game in the mode that ran, and that mode, never
// the one that failed, is what config.ini keeps.
TEST_F(ApplicationTest, AFailedModeChangeKeepsTheModeThatRanAndIsNeverStored) {
    restartLog();
    {
        auto owned = std::make_unique<ModeRefusingDevice>();
        // Moving the unique_ptr leaves the device at the same address, so this reference stays
        // good while the application owns it.
        ModeRefusingDevice& device = *owned;
        Application app(std::move(owned));
        app.game.settings.fullScreen = 1;
        // This first success is the mode a later refusal can fall back to, so the refused width is
        // set only afterwards.
        app.resetVideo();
        ASSERT_EQ(app.renderer.screenWidth(), 800);
        device.refusedWidth = 1280;
        struct Step {
            int width, height;               // asked for
            int runningWidth, runningHeight; // then running, and in the settings
        };
        // The steps share one application and depend on their order. 1280x1024 is refused twice,
        // first from 1024x768 and then from 800x600, so a fallback to a fixed mode, or to the very
        // first one, would be caught.
        const Step steps[] = {{1024, 768, 1024, 768},
                              {1280, 1024, 1024, 768},
                              {800, 600, 800, 600},
                              {1280, 1024, 800, 600}};
        for (const Step& step : steps) {
            SCOPED_TRACE(std::to_string(step.width) + "x" + std::to_string(step.height));
            app.game.settings.screenWidth = step.width;
            app.game.settings.screenHeight = step.height;
            EXPECT_NO_THROW(app.resetVideo());
            EXPECT_TRUE(device.hasDevice());
            EXPECT_EQ(app.renderer.screenWidth(), step.runningWidth);
            EXPECT_EQ(app.renderer.screenHeight(), step.runningHeight);
            // The step put the wanted size into the settings; after a refusal resetVideo must have
            // put the running size back, or exit would store the mode that failed.
            EXPECT_EQ(app.game.settings.screenWidth, step.runningWidth);
            EXPECT_EQ(app.game.settings.screenHeight, step.runningHeight);
            EXPECT_TRUE(app.renderer.fullScreen);
        }
    }
    // Read after the application is gone. The last step asked for 1280x1024 but ran at 800x600, so
    // 800x600 is what must be stored.
    const std::string config = fileText("data/config.ini");
    EXPECT_NE(config.find("*SCREEN_X 800\n"), std::string::npos) << config;
    EXPECT_NE(config.find("*SCREEN_Y 600\n"), std::string::npos) << config;
    const std::string log = fileText("log.txt");
    EXPECT_NE(log.find("No display at 1280x1024 (cannot create the graphics device: "),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("): back to 1024x768\n"), std::string::npos) << log;
    EXPECT_NE(log.find("): back to 800x600\n"), std::string::npos) << log;
}

// A window unless the settings ask for the whole screen, and the display
// switches either way when the settings change.
TEST_F(ApplicationTest, TheDisplayIsAWindowUnlessTheSettingsAskForFullScreen) {
    Application app(std::make_unique<RecordingDevice>());
    for (int fullScreen : {0, 1, 0}) {
        app.game.settings.fullScreen = fullScreen;
        app.resetVideo();
        EXPECT_EQ(app.renderer.fullScreen, fullScreen == 1);
        EXPECT_EQ(app.renderer.screenWidth(), 800);
    }
}

// A frame whose mode change leaves no display at all ends the run as a
// failed start does: logged, shut down, and the failed mode not stored.
struct DisplayLosingApplication : Application {
    using Application::Application;
    // Sets only the video mode, which succeeds because refuseAll is still false, and gives the run
    // an 800x600 display to lose.
    void init() override { resetVideo(); }
    void update() override {
        ++updates;
        // From here both the new mode and the return to 800x600 are refused, so resetVideo has
        // nothing to fall back to.
        device->refuseAll = true;
        game.settings.screenWidth = 1024;
        game.settings.screenHeight = 768;
        resetVideo();
        // Reached only if resetVideo returns; it then ends the run, so that a fault cannot loop
        // for ever.
        quit = 1;
    }
    void draw() override { ++draws; }
    void shutdown() override {
        ++shutdowns;
        Application::shutdown();
    }
    // Not owned. It must be set before run, because update uses it without a check.
    ModeRefusingDevice* device = nullptr;
    int updates = 0, draws = 0, shutdowns = 0;
};

TEST_F(ApplicationTest, AFrameThatLosesTheDisplayEndsTheRun) {
    restartLog();
    {
        auto owned = std::make_unique<ModeRefusingDevice>();
        // Taken before the move, which leaves owned empty.
        ModeRefusingDevice* device = owned.get();
        DisplayLosingApplication app(std::move(owned));
        app.device = device;
        EXPECT_NO_THROW(app.run());
        EXPECT_EQ(app.updates, 1);
        EXPECT_EQ(app.draws, 0);
        EXPECT_EQ(app.quit, 1);
        // Shutdown may run more than once; only its absence would be wrong.
        EXPECT_GE(app.shutdowns, 1);
        // No display is left, yet the settings must hold the last size that worked and not the
        // 1024x768 that update asked for.
        EXPECT_EQ(app.game.settings.screenWidth, 800);
        EXPECT_EQ(app.game.settings.screenHeight, 600);
    }
    EXPECT_NE(fileText("data/config.ini").find("*SCREEN_X 800\n"), std::string::npos);
    const std::string log = fileText("log.txt");
    EXPECT_NE(log.find("Exception: cannot create the graphics device: "), std::string::npos) << log;
    EXPECT_NE(log.find("; nor again at 800x600\n"), std::string::npos) << log;
}

TEST_F(ApplicationTest, MissingConfigThrowsFromTheConstructor) {
    // The fixture has just written this file. A default-constructed application insists on it,
    // unlike one given an empty readFrom.
    std::filesystem::remove("data/config.ini");
    EXPECT_THROW(Application app, FileException);
}

TEST_F(ApplicationTest, QuitInEveryState) {
    for (AppState state :
         {AppState::Starting, AppState::Title, AppState::Menu, AppState::Game, AppState::Rules}) {
        // A new application for each state, so that a quit flag from an earlier one cannot pass
        // the check.
        Application app;
        app.screens.show(state);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        app.handleEvent(quit);
        EXPECT_EQ(app.quit, 1);
    }
}

// The title picture gives way to the menus on any key or click, at once;
// other events leave it showing.
TEST_F(ApplicationTest, TheTitleSkipsOnAnyKeyOrClick) {
    SDL_Event keyUp{};
    keyUp.type = SDL_KEYUP;
    const struct {
        const char* what;
        SDL_Event event;
        AppState after;
    } cases[] = {{"a letter", key(SDLK_a), AppState::Menu},
                 {"Escape", key(SDLK_ESCAPE), AppState::Menu},
                 {"a click", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), AppState::Menu},
                 {"a key released", keyUp, AppState::Title},
                 {"a motion", motion(5, 5), AppState::Title}};
    for (const auto& c : cases) {
        // The first three events leave the title, so every case needs an application of its own.
        Application app(std::make_unique<RecordingDevice>());
        app.screens.show(AppState::Title);
        app.handleEvent(c.event);
        EXPECT_EQ(app.screens.state(), c.after) << c.what;
    }
}

TEST_F(ApplicationTest, RulesPageScrollsWithinBoundsAndLeaves) {
    Application app;
    // Forty-one lines, more than a screen holds: the page scrolls from 100
    // until the last line sits a line above the bottom margin.
    std::ofstream rulesFile("rules.txt", std::ios::binary);
    // Each character takes two bytes, low byte first, so the length is given outright: the zero
    // bytes would end a plain string. The newline after the fortieth line opens an empty
    // forty-first.
    for (int line = 0; line < 40; ++line)
        rulesFile.write("L\0\n\0", 4);
    // Closing flushes the text, which load reads by name on the next line.
    rulesFile.close();
    app.rules.load(app.font, "rules.txt");
    ASSERT_EQ(app.rules.lineCount(), 41);
    // 50 is the bottom margin and 20 the height of a line. On a screen 600 high this gives 530,
    // and the scroll stops at 530 - 20 * 40 = -270.
    const int lastLineY = app.renderer.screenHeight() - 50 - 20;
    app.screens.show(AppState::Rules);
    app.handleEvent(key(SDLK_UP));
    EXPECT_EQ(app.rules.scrollPosition(), 100); // already at the top
    for (int i = 0; i < 3; ++i)
        app.handleEvent(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELDOWN));
    EXPECT_EQ(app.rules.scrollPosition(), 70);
    app.handleEvent(key(SDLK_DOWN));
    app.handleEvent(key(SDLK_DOWN));
    EXPECT_EQ(app.rules.scrollPosition(), 50);
    app.handleEvent(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELUP));
    EXPECT_EQ(app.rules.scrollPosition(), 60);
    // Each step moves 10, so a hundred from 60 would reach -940 without the limit.
    for (int i = 0; i < 100; ++i)
        app.handleEvent(key(SDLK_DOWN));
    EXPECT_EQ(app.rules.scrollPosition(), lastLineY - 20 * 40) << "the last line stays in view";
    app.handleEvent(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
    EXPECT_EQ(app.screens.state(), AppState::Menu);
    EXPECT_EQ(app.rules.scrollPosition(), 100) << "the page opens at its top next time";

    app.screens.show(AppState::Rules);
    // Moves the page off 100 first; otherwise the check after Escape would pass without any reset.
    app.handleEvent(key(SDLK_DOWN));
    app.handleEvent(key(SDLK_ESCAPE));
    EXPECT_EQ(app.screens.state(), AppState::Menu);
    EXPECT_EQ(app.rules.scrollPosition(), 100);
}

TEST_F(ApplicationTest, RightDragTurnsTheGameCamera) {
    Application app;
    app.screens.show(AppState::Game);
    app.screen.pitch = 340;
    app.handleEvent(motion(100, 100));
    EXPECT_EQ(app.screen.yaw, 0); // no button held
    app.handleEvent(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 100));
    // SDL numbers the right button 3, so the array is indexed by the button number less one.
    EXPECT_EQ(app.pointer.buttonsHeld[2], 1);
    app.handleEvent(motion(110, 105));
    EXPECT_EQ(app.screen.yaw, 10);
    EXPECT_EQ(app.screen.pitch, 345);
    // x stays at 110, so yaw does not change, while y moves by 95: 345 + 95 = 440 is cut to 370.
    app.handleEvent(motion(110, 200));
    EXPECT_EQ(app.screen.pitch, 370); // clamped
    app.handleEvent(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT));
    EXPECT_EQ(app.pointer.buttonsHeld[2], 0);
    app.handleEvent(motion(0, 0));
    EXPECT_EQ(app.screen.yaw, 10);
}

TEST(FrameClockTest, MeasuresFramesAndTheAnimationClock) {
    FrameClock clock;
    clock.previousTick = 1000;
    EXPECT_EQ(clock.advance(1040), 40);
    clock.advanceAnimation(40);
    EXPECT_EQ(clock.advance(1040), 0); // same tick: nothing advances
    clock.advanceAnimation(0);
    // 40 ms moved the animation clock by 2, one unit for 20 ms, and the empty frame added nothing.
    EXPECT_FLOAT_EQ(clock.animationClock, 2);
    clock.previousTick = 0xFFFFFFF0u; // wrap-around
    // Unsigned subtraction carries over the wrap: 16 ticks up to zero and 16 after it make 32.
    EXPECT_EQ(clock.advance(0x10), 32);
    // The sum of the three measured frames, 40 + 0 + 32; setting previousTick by hand adds
    // nothing.
    EXPECT_EQ(clock.durationSum, 72);
}

} // namespace
