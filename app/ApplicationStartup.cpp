// Start-up in its fixed order, and the shutdown that undoes it.
#include "app/Application.h"

#include "app/Exception.h"
#include "app/Log.h"
#include "app/WindowPlacement.h"
#include "engine/DataPath.h"
#include "engine/StateSwitch.h"
#include "engine/scene/SceneImport.h"
#include "engine/texture/TextureFile.h"
#include "game/ElementNames.h"
#include "game/expert/ExpertPlayer.h"
#include "gui/GuiLog.h"
#include "gui/MenuTexts.h"
#include "gui/TextEngine.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const float kFontColour1[3] = {0.2f, 0.2f, 0.2f};
const float kFontColour2[3] = {0.8f, 0.8f, 0.8f};
constexpr int kFontSize = 22;
constexpr int kItalic = 2;

void logGuiMessage(const char* message) {
    writeLog("%s", message);
}

std::string numberedFile(const char* format, int n) {
    char name[64];
    std::snprintf(name, sizeof name, format, n);
    return dataPath(name);
}

} // namespace

// The log tells how long each step of the start-up took, so that a slow
// start can be traced to its step.
void Application::init() {
    setGuiLogSink(logGuiMessage);
    startSdl();
    std::string steps;
    auto timed = [&steps](const char* name, auto step) {
        const Uint32 start = SDL_GetTicks();
        step();
        steps += std::string(steps.empty() ? "" : ", ") + name + " " +
                 std::to_string(SDL_GetTicks() - start);
    };
    timed("video", [this] { startVideo(); });
    timed("sound", [this] { startSound(); });
    if (screens.state() == AppState::Starting)
        timed("intro", [this] { playStartScreen(AppState::Starting); });
    if (showTitle) {
        screens.show(AppState::Title);
        timed("title", [this] { playStartScreen(AppState::Title); });
    }
    screens.show(AppState::Menu);
    timed("pictures", [this] { loadPictures(); });
    timed("font", [this] { startFont(); });
    timed("menus", [this] { menuSetup(); });
    renderer.setState(StateCategory::TextureCreation, StateSetting::ClampOff);
    timed("scenes", [this] { loadScenes(); });
    timed("tables", [this] { loadStrategyTables(); });
    writeLog("Start-up ms: %s\n", steps.c_str());
    clock.previousTick = SDL_GetTicks();
}

void Application::startSdl() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_TIMER) < 0)
        throw Exception(std::string("SDL init failed: ") + SDL_GetError());
    sdlStarted_ = true;
    SDL_EnableUNICODE(1);
    SDL_EnableKeyRepeat(500, 30);
    SDL_ShowCursor(0);
    dressWindow("Dezzaro", dataPath("icons/dezzaro-48.png"));
    centreWindows();
    desktop_ = desktopSize();
    std::srand(SDL_GetTicks());
}

void Application::startVideo() {
    renderer.setState(StateCategory::HardwareVp, StateSetting::On);
    // 16-bit textures band the gradients.
    preferFullTextures(renderer);
    resetVideo();
}

// Full screen at the configured size when the player asked for it and it
// can be had, else a window of that size or, on a smaller screen, one that
// fits it; the log says which.
void Application::resetVideo() {
    const bool running = device.hasDevice();
    const int lastWidth = renderer.screenWidth(), lastHeight = renderer.screenHeight();
    const bool lastFullScreen = renderer.fullScreen;
    const int width = game.settings.screenWidth, height = game.settings.screenHeight;
    SDL_ClearError();
    if (game.settings.fullScreen) {
        renderer.fullScreen = true;
        if (renderer.createDevice(width, height, 1)) {
            if (renderer.screenWidth() == width && renderer.screenHeight() == height) {
                writeLog("Full screen %dx%d\n", width, height);
                return;
            }
            SDL_SetError("the display offers %dx%d", renderer.screenWidth(),
                         renderer.screenHeight());
        }
    } else {
        SDL_SetError("a window was asked for");
    }
    std::string reason = SDL_GetError();
    renderer.fullScreen = false;
    const ScreenSize window = fitWindow({width, height}, desktop_);
    if (renderer.createDevice(window.width, window.height, 1)) {
        writeLog("No full screen at %dx%d (%s): running in a window of %dx%d\n", width, height,
                 reason.c_str(), renderer.screenWidth(), renderer.screenHeight());
        return;
    }
    const std::string error = std::string("cannot create the graphics device: ") + SDL_GetError();
    if (!running)
        throw Exception(error);
    game.settings.screenWidth = lastWidth;
    game.settings.screenHeight = lastHeight;
    renderer.fullScreen = lastFullScreen;
    if (!renderer.createDevice(lastWidth, lastHeight, 1))
        throw Exception(error + "; nor again at " + std::to_string(lastWidth) + "x" +
                        std::to_string(lastHeight));
    writeLog("No display at %dx%d (%s): back to %dx%d\n", width, height, error.c_str(), lastWidth,
             lastHeight);
}

// With no audio device the game runs silently; the sound manager logs it.
void Application::startSound() {
    SoundManager& sound = SoundManager::instance();
    sound.openAudio(44100, 4096, 2);
    sound.registerMusic(dataPath("music.mod"), 0);
    sound.loadSound(dataPath("dice.wav"), DiceBounceSound::kSoundId);
    sound.setMusicVolume(50);
    sound.setSoundVolume(100);
    if (game.settings.musicOn)
        sound.playMusic(0);
}

// Events first, so that a key or a click ends the screen before its next
// picture; a quit request ends it too and is kept for the main loop.
void Application::playStartScreen(AppState state) {
    clock.previousTick = SDL_GetTicks();
    while (screens.state() == state && !quit) {
        pumpEvents();
        if (screens.state() != state)
            break;
        screens.current().update(clock.advance(SDL_GetTicks()));
        screens.current().draw();
        screens.applyChange();
    }
}

void Application::loadPictures() {
    for (int n = 1; n <= 6; ++n) {
        pictures.numbers[n - 1] = loadTextureFile(renderer, numberedFile("int_%d.png", n));
        facePictures[n - 1] = loadTextureFile(renderer, numberedFile("%d.png", n));
    }
    for (int n = 1; n <= MenuPictures::kPhotoCount; ++n)
        pictures.photos[n - 1] = loadTextureFile(renderer, numberedFile("perso%02d.png", n));
    frame.cursorPicture = loadTextureFile(renderer, dataPath("cursor.png"));
    screen.setFacePictures(facePictures);
    screen.setHintPictures(loadTextureFile(renderer, dataPath("hint_ring.png")),
                           loadTextureFile(renderer, dataPath("hint_frame.png")));
    menuFlow.setPictures(pictures);
}

void Application::startFont() {
    font.attach(renderer);
    std::copy(kFontColour1, kFontColour1 + 3, font.colour1);
    std::copy(kFontColour2, kFontColour2 + 3, font.colour2);
    if (!font.open(dataPath("font.ttf"), kFontSize))
        writeLog("Cannot open the font %s\n", dataPath("font.ttf").c_str());
    font.setStyle(kItalic);
    screen.setNumberFont(&font);
}

// Runs the menu script, then gives the elements the settings. Without a
// script the menus stay empty and the log says why.
void Application::menuSetup() {
    renderer.setState(StateCategory::TextureCreation, StateSetting::ClampOn);
    menu.setRenderer(renderer);
    const std::string script = dataPath("menu.lub");
    if (!std::filesystem::exists(script))
        writeLog("No menu script at %s: the menus are empty\n", script.c_str());
    else if (!menu.loadScript(script, dataPath("menu.txt")))
        writeLog("The menu script %s stopped on an error; the menus may be incomplete\n",
                 script.c_str());
    menu.sortElements();
    menu.update(0);
    menuFlow.prepareElements(roster);
    menuReady_ = true;
    MenuTexts texts;
    readMenuTextsFile(dataPath("menu.txt"), texts);
    rules.load(font, dataPath(rulesFileOf(texts)));
    gameScreen.setComputerMarker(menu.findByName(element_names::kComputerMarker));
    menu.update(0);
}

// Without the tables expert seats play as the computer; the log says why.
void Application::loadStrategyTables() {
    auto tables = std::make_unique<StrategyTables>();
    const std::string error = loadExpertTables(dataPath("strategy.bin"), *tables);
    if (!error.empty()) {
        writeLog("%s\n", error.c_str());
        return;
    }
    strategyTables = std::move(tables);
    flow.model().setExpertTables(strategyTables.get());
}

void Application::loadScenes() {
    scenes.load(dataPath(""));
}

// Safe to call twice: what is gone is not released again.
void Application::shutdown() {
    if (!sdlStarted_)
        return;
    sdlStarted_ = false;
    font.releasePages(-1);
    scenes.release();
    menu.clear();
    SoundManager::instance().stopMusic();
    SoundManager::instance().closeAudio();
    quitTextEngine();
    renderer.release();
    SDL_Quit();
}
