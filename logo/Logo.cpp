/*
 * Drives the intro logo from one static LogoState shared by the four functions. logoSetup builds
 * the sequence with the renderer set earlier, logoFrame feeds it elapsed time and input, and
 * logoTeardown destroys it. Without a renderer no sequence is made, and logoFrame reports the end
 * at once.
 */
#include "logo/Logo.h"

#include "logo/LogoSequence.h"

#include <SDL/SDL.h>

#include <chrono>
#include <memory>

namespace {

// The sequence exists once, from setup to teardown.
struct LogoState {
    Renderer* renderer = nullptr;
    std::unique_ptr<LogoSequence> sequence;
    std::chrono::steady_clock::time_point previous;
    bool quitRequested = false;
};

LogoState& state() {
    static LogoState instance;
    return instance;
}

} // namespace

void setLogoRenderer(Renderer* renderer) {
    state().renderer = renderer;
}

void logoSetup() {
    LogoState& logo = state();
    if (!logo.renderer)
        return;
    logo.sequence = std::make_unique<LogoSequence>(*logo.renderer);
    logo.sequence->setup();
    // Taken after the sequence's setup, so that loading time does not count towards the first
    // frame.
    logo.previous = std::chrono::steady_clock::now();
}

bool logoFrame() {
    LogoState& logo = state();
    if (!logo.sequence)
        return true;
    auto now = std::chrono::steady_clock::now();
    float milliseconds = std::chrono::duration<float, std::milli>(now - logo.previous).count();
    logo.previous = now;
    bool skipped = false;
    SDL_Event event;
    // Empties the whole queue each frame; events other than quit are used up here and do not reach
    // the main loop.
    while (SDL_PollEvent(&event)) {
        skipped = skipped || event.type == SDL_KEYDOWN || event.type == SDL_KEYUP ||
                  event.type == SDL_MOUSEBUTTONDOWN;
        // A request to quit ends the intro and is kept for the main loop.
        logo.quitRequested = logo.quitRequested || event.type == SDL_QUIT;
    }
    return logo.sequence->frame(milliseconds, skipped || logo.quitRequested);
}

void logoTeardown() {
    LogoState& logo = state();
    logo.sequence.reset();
    // Polling removed the quit event from the queue, so a new one is posted for the main loop to
    // find.
    if (logo.quitRequested) {
        SDL_Event quit;
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        logo.quitRequested = false;
    }
}
