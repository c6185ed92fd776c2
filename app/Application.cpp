#include "app/Application.h"

#include "app/Config.h"
#include "app/Exception.h"
#include "app/FrameClock.h"
#include "app/Log.h"
#include "engine/DataPath.h"
#include "logo/Logo.h"

#include <algorithm>

FrameClock frameClock;

namespace {
constexpr float kRulesScrollTop = 100;
constexpr float kPitchMin = 312, kPitchMax = 370;
} // namespace

Application::Application() { readConfig(); }

Application::~Application() {
    try {
        writeConfig();
    } catch (const Exception& e) {
        writeLog("%s\n", e.message());
    }
}

void Application::readConfig() { ::readConfig(dataPath("config.ini"), game.settings); }

void Application::writeConfig() { ::writeConfig(dataPath("config.ini"), game.settings); }

void Application::init() {
    if (SDL_Init(SDL_INIT_VIDEO) < 0)
        throw Exception(std::string("SDL init failed: ") + SDL_GetError());
    sdlStarted_ = true;
    SDL_WM_SetCaption("Dezzaro", "Dezzaro");
    renderer.setOption("Hardware VP : enabling", 1);
    resetVideo();
    if (state == AppState::Starting)
        playIntro();
    SDL_EnableUNICODE(1);
    SDL_EnableKeyRepeat(500, 30);
    frameClock.previousTick = SDL_GetTicks();
    state = AppState::Menu;
}

void Application::playIntro() {
    setLogoRenderer(&renderer);
    logoSetup();
    while (!logoFrame()) {
    }
    logoTeardown();
    state = AppState::Menu;
}

void Application::resetVideo() {
    if (!renderer.createDevice(game.settings.screenWidth, game.settings.screenHeight, 1))
        throw Exception(std::string("cannot create the graphics device: ") + SDL_GetError());
}

void Application::shutdown() {
    if (!sdlStarted_)
        return;
    sdlStarted_ = false;
    renderer.release();
    SDL_Quit();
}

void Application::update() {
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
}

void Application::draw() {
    if (renderer.beginFrame()) {
        renderer.clear();
        renderer.endFrame();
    }
    renderer.present();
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
        keyDown(event.key.keysym.unicode);
        return true;
    case SDL_KEYUP:
        keyUp(event.key.keysym.unicode);
        return true;
    case SDL_MOUSEMOTION:
        mouseX = event.motion.x;
        mouseY = event.motion.y;
        mouseMove(mouseX, mouseY);
        return true;
    case SDL_MOUSEBUTTONDOWN:
        if (menuClickWhileCredits())
            return false;
        mouseDown(event.button.x, event.button.y, event.button.button - 1);
        return true;
    case SDL_MOUSEBUTTONUP:
        mouseUp(event.button.x, event.button.y, event.button.button - 1);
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
        keyDown(event.key.keysym.unicode);
        return true;
    case SDL_KEYUP:
        keyUp(event.key.keysym.unicode);
        return true;
    case SDL_MOUSEMOTION:
        if (mouseButtonsHeld[2]) {
            cameraYaw += float(event.motion.x - mouseX);
            cameraPitch =
                std::clamp(cameraPitch + float(event.motion.y - mouseY), kPitchMin, kPitchMax);
        }
        mouseMove(event.motion.x, event.motion.y);
        mouseX = event.motion.x;
        mouseY = event.motion.y;
        return true;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button >= 1 && event.button.button <= 3)
            mouseButtonsHeld[event.button.button - 1] = 1;
        mouseDown(event.button.x, event.button.y, event.button.button - 1);
        if (event.button.button == SDL_BUTTON_LEFT)
            gameClick();
        return true;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button >= 1 && event.button.button <= 3)
            mouseButtonsHeld[event.button.button - 1] = 0;
        mouseUp(event.button.x, event.button.y, event.button.button - 1);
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
    rulesScroll = std::clamp(rulesScroll + amount, std::min(bottom, kRulesScrollTop),
                             kRulesScrollTop);
}

void Application::leaveRules() {
    state = AppState::Menu;
    rulesScroll = kRulesScrollTop;
}

void Application::menuMessages(float) {}
void Application::gameUpdate(float) {}
void Application::gameClick() {}
bool Application::menuEscape() { return false; }
void Application::pauseGame() {}
bool Application::menuClickWhileCredits() { return false; }
void Application::keyDown(int) {}
void Application::keyUp(int) {}
void Application::mouseMove(int, int) {}
void Application::mouseDown(int, int, int) {}
void Application::mouseUp(int, int, int) {}
