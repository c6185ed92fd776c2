/*
 * Shows a picture loaded on entry, steps it once per drawn frame, and asks the screen manager for
 * the menu when the steps end or a key or mouse button goes down.
 */
#include "app/screens/TitleScreen.h"

#include "app/Log.h"
#include "app/screens/ScreenManager.h"
#include "engine/DataPath.h"
#include "engine/Renderer.h"
#include "engine/png/Png.h"

TitleScreen::TitleScreen(Renderer& renderer, TextureManager& textures, ScreenManager& screens)
    : renderer_(renderer), screens_(screens), title_(textures) {}

void TitleScreen::entered() {
    Image image;
    std::string error;
    if (loadPng(dataPath("dezzaro.png"), image, 0, &error))
        title_.setPicture(std::move(image.pixels));
    else
        writeLog("No title picture: %s\n", error.c_str());
}

void TitleScreen::left() {
    title_.release();
    if (renderer_.beginFrame()) {
        renderer_.clear();
        renderer_.endFrame();
    }
    renderer_.present();
}

void TitleScreen::draw() {
    // Stays false when beginFrame fails, so a refused frame neither advances the picture nor ends
    // the screen.
    bool ended = false;
    if (renderer_.beginFrame()) {
        renderer_.clear();
        ended = title_.step();
        renderer_.endFrame();
    }
    renderer_.present();
    // Asked for after endFrame and present, so that a change of screen cannot fall inside an open
    // frame.
    if (ended)
        screens_.request(AppState::Menu);
}

bool TitleScreen::handleEvent(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN)
        screens_.request(AppState::Menu);
    return true;
}
