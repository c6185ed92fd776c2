#include "app/Application.h"

#include "app/Config.h"
#include "app/Exception.h"
#include "app/FrameClock.h"
#include "app/Log.h"
#include "app/SoundManager.h"

#include <algorithm>

FrameClock frameClock;

namespace {
constexpr float kPitchMin = 312, kPitchMax = 370;
constexpr float kRulesScrollStep = 10;
} // namespace

Application::Application(const SettingsFiles& settingsFiles)
    : Application(settingsFiles, createGlDevice()) {}

Application::Application(std::unique_ptr<Device> device)
    : Application(SettingsFiles{}, std::move(device)) {}

Application::Application(const SettingsFiles& settingsFiles, std::unique_ptr<Device> device)
    : ownedDevice(std::move(device)), settingsFiles_(settingsFiles) {
    readConfig();
    table.diceThrow.setSound(&diceSound);
    flow.setListener(this);
    flow.setPicker(&screen);
}

Application::~Application() {
    try {
        writeConfig();
    } catch (const Exception& e) {
        writeLog("%s\n", e.message());
    }
}

void Application::readConfig() {
    if (!settingsFiles_.readFrom.empty())
        ::readConfig(settingsFiles_.readFrom, game.settings);
}

void Application::writeConfig() {
    if (!settingsFiles_.writeTo.empty())
        ::writeConfig(settingsFiles_.writeTo, game.settings);
}

void Application::update() {
    stats.beginCpu();
    float dt = frameClock.advance(SDL_GetTicks());
    switch (state) {
    case AppState::Menu:
        menuMessages(dt);
        break;
    case AppState::Game:
        gameUpdate(dt);
        screen.updateMarker(computerMarker_, flow.computerPlaying(), dt);
        menuMessages(dt);
        break;
    case AppState::Rules:
    case AppState::Starting:
        break;
    }
    frameClock.advanceAnimation(dt);
    pumpEvents();
    stats.endCpu();
}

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
    // Buttons are followed in every state: one released while the pause menu
    // is up must not stay held when the game resumes.
    bool pressed = event.type == SDL_MOUSEBUTTONDOWN;
    if ((pressed || event.type == SDL_MOUSEBUTTONUP) && event.button.button >= 1 &&
        event.button.button <= 3)
        mouseButtonsHeld[event.button.button - 1] = pressed;
    switch (state) {
    case AppState::Menu:
        return handleMenuEvent(event);
    case AppState::Game:
        return handleGameEvent(event);
    case AppState::Rules:
        handleRulesEvent(event);
        return true;
    case AppState::Starting:
        return true;
    }
    return true;
}

bool Application::handleMenuEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_ESCAPE && menuEscape())
            return false;
        menu.keyDown(event.key.keysym.unicode);
        return true;
    case SDL_KEYUP:
        menu.keyUp(event.key.keysym.unicode);
        return true;
    case SDL_MOUSEMOTION:
        mouseX = event.motion.x;
        mouseY = event.motion.y;
        menu.mouseMove(mouseX, mouseY);
        return true;
    case SDL_MOUSEBUTTONDOWN:
        if (menuClickWhileCredits())
            return false;
        menu.mouseDown(event.button.x, event.button.y, event.button.button - 1);
        return true;
    case SDL_MOUSEBUTTONUP:
        menu.mouseUp(event.button.x, event.button.y, event.button.button - 1);
        return true;
    default:
        return true;
    }
}

bool Application::handleGameEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_ESCAPE)
            pauseGame();
        else if (event.key.keysym.sym == SDLK_u)
            flow.undo();
        else if (event.key.keysym.sym == SDLK_h)
            flow.showHint();
        menu.keyDown(event.key.keysym.unicode);
        return true;
    case SDL_KEYUP:
        menu.keyUp(event.key.keysym.unicode);
        return true;
    case SDL_MOUSEMOTION:
        if (mouseButtonsHeld[2])
            dragCamera(event.motion.x - mouseX, event.motion.y - mouseY);
        menu.mouseMove(event.motion.x, event.motion.y);
        mouseX = event.motion.x;
        mouseY = event.motion.y;
        return true;
    case SDL_MOUSEBUTTONDOWN:
        menu.mouseDown(event.button.x, event.button.y, event.button.button - 1);
        if (event.button.button == SDL_BUTTON_LEFT)
            gameClick();
        return true;
    case SDL_MOUSEBUTTONUP:
        menu.mouseUp(event.button.x, event.button.y, event.button.button - 1);
        return true;
    default:
        return true;
    }
}

// The orbit view turns with a right-button drag; every drag keeps the
// camera above the table.
void Application::dragCamera(int dx, int dy) {
    screen.yaw += float(dx);
    screen.pitch = std::clamp(screen.pitch + float(dy), kPitchMin, kPitchMax);
}

void Application::handleRulesEvent(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN) {
        int key = event.key.keysym.sym;
        if (key == SDLK_ESCAPE)
            leaveRules();
        else if (key == SDLK_UP)
            rules.scroll(kRulesScrollStep);
        else if (key == SDLK_DOWN)
            rules.scroll(-kRulesScrollStep);
    } else if (event.type == SDL_MOUSEBUTTONDOWN) {
        if (event.button.button == SDL_BUTTON_WHEELUP)
            rules.scroll(kRulesScrollStep);
        else if (event.button.button == SDL_BUTTON_WHEELDOWN)
            rules.scroll(-kRulesScrollStep);
        else
            leaveRules();
    }
}

void Application::leaveRules() {
    state = AppState::Menu;
    rules.leave();
}

// The script's stored messages, then the GUI's own frame.
void Application::menuMessages(float dt) {
    for (StoredMessage message = menu.popStoredMessage(); !message.name.empty();
         message = menu.popStoredMessage())
        menuFlow.handleMessage(message.name, state == AppState::Game);
    menu.update(dt);
}

void Application::gameUpdate(float dt) {
    flow.gameUpdate(dt);
}
void Application::gameClick() {
    flow.gameClick(mouseX, mouseY);
}
bool Application::menuEscape() {
    return menuFlow.escape();
}
void Application::pauseGame() {
    menuFlow.pause();
}
bool Application::menuClickWhileCredits() {
    return menuFlow.clickWhileCredits();
}

void Application::gameEnded(const GameState&) {
    state = AppState::Menu;
    menuFlow.showResults();
}
void Application::showRules() {
    state = AppState::Rules;
}
void Application::enterGame() {
    state = AppState::Game;
}
void Application::enterMenus() {
    state = AppState::Menu;
}
void Application::quitGame() {
    quit = 1;
}

// No jump in time after the pause.
void Application::resumeGame() {
    frameClock.previousTick = SDL_GetTicks();
    state = AppState::Game;
}

void Application::musicSwitched(bool on) {
    if (on)
        SoundManager::instance().playMusic(0);
    else
        SoundManager::instance().stopMusic();
}
