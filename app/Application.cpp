#include "app/Application.h"

#include "app/Config.h"
#include "app/Exception.h"
#include "app/FrameClock.h"
#include "app/Log.h"
#include "app/SoundManager.h"
#include "engine/DataPath.h"

#include <algorithm>

FrameClock frameClock;

namespace {
constexpr float kRulesScrollTop = 100;
constexpr float kPitchMin = 312, kPitchMax = 370;
} // namespace

Application::Application() {
    readConfig();
    for (RigidBody& body : dieBodies)
        setUpDieBody(body);
    diceThrow.setSound(&diceSound);
    flow.setListener(this);
}

Application::~Application() {
    try {
        writeConfig();
    } catch (const Exception& e) {
        writeLog("%s\n", e.message());
    }
}

void Application::readConfig() {
    ::readConfig(dataPath("config.ini"), game.settings);
}

void Application::writeConfig() {
    ::writeConfig(dataPath("config.ini"), game.settings);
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
        menu.keyDown(event.key.keysym.unicode);
        return true;
    case SDL_KEYUP:
        menu.keyUp(event.key.keysym.unicode);
        return true;
    case SDL_MOUSEMOTION:
        if (mouseButtonsHeld[2]) {
            cameraYaw += float(event.motion.x - mouseX);
            cameraPitch =
                std::clamp(cameraPitch + float(event.motion.y - mouseY), kPitchMin, kPitchMax);
        }
        menu.mouseMove(event.motion.x, event.motion.y);
        mouseX = event.motion.x;
        mouseY = event.motion.y;
        return true;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button >= 1 && event.button.button <= 3)
            mouseButtonsHeld[event.button.button - 1] = 1;
        menu.mouseDown(event.button.x, event.button.y, event.button.button - 1);
        if (event.button.button == SDL_BUTTON_LEFT)
            gameClick();
        return true;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button >= 1 && event.button.button <= 3)
            mouseButtonsHeld[event.button.button - 1] = 0;
        menu.mouseUp(event.button.x, event.button.y, event.button.button - 1);
        return true;
    default:
        return true;
    }
}

void Application::handleRulesEvent(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN) {
        int key = event.key.keysym.sym;
        if (key == SDLK_ESCAPE)
            leaveRules();
        else if (key == SDLK_UP)
            scrollRules(10);
        else if (key == SDLK_DOWN)
            scrollRules(-10);
    } else if (event.type == SDL_MOUSEBUTTONDOWN) {
        if (event.button.button == SDL_BUTTON_WHEELUP)
            scrollRules(10);
        else if (event.button.button == SDL_BUTTON_WHEELDOWN)
            scrollRules(-10);
        else
            leaveRules();
    }
}

void Application::scrollRules(float amount) {
    float bottom = kRulesScrollTop - 20.0f * float(rulesLineCount);
    rulesScroll =
        std::clamp(rulesScroll + amount, std::min(bottom, kRulesScrollTop), kRulesScrollTop);
}

void Application::leaveRules() {
    state = AppState::Menu;
    rulesScroll = kRulesScrollTop;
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
