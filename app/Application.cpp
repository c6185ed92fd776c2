/*
 * Builds the game object, wires its subsystems together and drives one frame at a time. Settings
 * and players are read in the constructor and written back in the destructor. Each update runs the
 * current screen first, then applies the change of screen it asked for, then pumps the SDL events.
 * The callbacks from the turn flow and the menus request a state or set the quit flag rather than
 * switch screens on the spot.
 */
#include "app/Application.h"

#include "app/Config.h"
#include "app/Exception.h"
#include "app/FrameClock.h"
#include "app/Log.h"
#include "app/PlayersFile.h"
#include "app/SoundManager.h"

namespace {

void logLine(const std::string& line) {
    writeLog("%s\n", line.c_str());
}

} // namespace

Application::Application(const SettingsFiles& settingsFiles)
    : Application(settingsFiles, createGlDevice()) {}

Application::Application(std::unique_ptr<Device> device)
    : Application(SettingsFiles{}, std::move(device)) {}

// The device given must not be null: the device member is a reference bound to *ownedDevice, and
// the renderer is built on it before the body runs.
Application::Application(const SettingsFiles& settingsFiles, std::unique_ptr<Device> device)
    : ownedDevice(std::move(device)),
      scores(fileBesideSettings(settingsFiles.writeTo, "scores.txt"), logLine),
      recordFile(settingsFiles.recordFolder, logLine), settingsFiles_(settingsFiles) {
    // When this throws, the destructor does not run, so nothing is written over the settings file.
    readConfig();
    table.diceThrow.setSound(&diceSound);
    flow.setListener(this);
    flow.addWatcher(&scores);
    recorder.setStore(&recordFile);
    flow.setRecorder(&recorder);
    logKeptGameProblem();
    menuFlow.setScoreBook(&scores.book());
    flow.setPicker(&screen);
    screens.add(AppState::Starting, introScreen);
    screens.add(AppState::Title, titleScreen);
    screens.add(AppState::Menu, menuScreen);
    screens.add(AppState::Game, gameScreen);
    screens.add(AppState::Rules, rulesScreen);
}

Application::~Application() {
    // An exception leaving a destructor would end the program, so a failed save stops here.
    try {
        writeConfig();
    } catch (const Exception& e) {
        writeLog("%s\n", e.message());
    }
}

// The players' names and photos live beside the settings they are kept with.
void Application::readConfig() {
    // An empty readFrom leaves game.settings as constructed; an empty writeTo means no players'
    // file is looked for.
    if (!settingsFiles_.readFrom.empty())
        ::readConfig(settingsFiles_.readFrom, game.settings);
    if (settingsFiles_.writeTo.empty())
        return;
    const std::string players = playersPath(settingsFiles_.writeTo);
    if (!readPlayers(players, roster))
        writeLog("Cannot read %s: the players start afresh\n", players.c_str());
}

void Application::writeConfig() {
    if (settingsFiles_.writeTo.empty())
        return;
    ::writeConfig(settingsFiles_.writeTo, game.settings);
    // A run that never showed the menus changed no player.
    if (menuReady_)
        roster = menuFlow.roster();
    const std::string players = playersPath(settingsFiles_.writeTo);
    if (!writePlayers(players, roster))
        writeLog("Cannot write %s: the players' names and photos are not kept\n", players.c_str());
}

void Application::meterDriverTime() {
    DriverTime* driver = device.driverTime();
    if (!driver)
        return;
    driver->setMetering(true);
    stats.watchDriver(driver);
}

void Application::update() {
    stats.beginCpu();
    float dt = clock.advance(SDL_GetTicks());
    screens.current().update(dt);
    // Applied before the events are pumped, so that this frame's input goes to the new screen.
    screens.applyChange();
    clock.advanceAnimation(dt);
    pumpEvents();
    stats.endCpu();
}

void Application::draw() {
    stats.beginCpu();
    screens.current().draw();
    stats.frameDrawn();
}

// Once handleEvent returns false, the events left stay in SDL's queue for a later call.
void Application::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (!handleEvent(event))
            break;
}

bool Application::handleEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        quit = 1;
        return true;
    }
    // Buttons are followed in every screen: one released while the pause
    // menu is up must not stay held when the game resumes.
    bool pressed = event.type == SDL_MOUSEBUTTONDOWN;
    // Buttons count from 1, so button 1 goes to slot 0. SDL reports the wheel here as buttons 4
    // and 5, which the range leaves out.
    if ((pressed || event.type == SDL_MOUSEBUTTONUP) && event.button.button >= 1 &&
        event.button.button <= 3)
        pointer.buttonsHeld[event.button.button - 1] = pressed;
    const bool goOn = screens.current().handleEvent(event);
    screens.applyChange();
    return goOn;
}

void Application::gameEnded(const GameState&) {
    screens.request(AppState::Menu);
    menuFlow.showResults();
}
void Application::showRules() {
    screens.request(AppState::Rules);
}
void Application::enterGame() {
    screens.request(AppState::Game);
}
bool Application::displayFullScreen() const {
    return renderer.fullScreen;
}
void Application::enterMenus() {
    screens.request(AppState::Menu);
}
void Application::quitGame() {
    quit = 1;
}

// No jump in time after the pause.
void Application::resumeGame() {
    clock.previousTick = SDL_GetTicks();
    screens.request(AppState::Game);
}

void Application::musicSwitched(bool on) {
    if (on)
        SoundManager::instance().playMusic(0);
    else
        SoundManager::instance().stopMusic();
}
