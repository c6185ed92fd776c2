/*
 * Holds one screen per state and switches between them on request. Every slot starts with a shared
 * do-nothing screen, so current() can be used before any screen is added.
 */
#include "app/screens/ScreenManager.h"

namespace {

struct EmptyScreen : Screen {
    void update(float) override {}
    void draw() override {}
    bool handleEvent(const SDL_Event&) override { return true; }
};

EmptyScreen emptyScreen;

} // namespace

ScreenManager::ScreenManager() {
    screens_.fill(&emptyScreen);
}

void ScreenManager::add(AppState state, Screen& screen) {
    screens_[int(state)] = &screen;
}

void ScreenManager::request(AppState next) {
    requested_ = next;
}

bool ScreenManager::applyChange() {
    if (!requested_)
        return false;
    const AppState next = *requested_;
    // Cleared before left and entered run, so a request made by either is kept for the next
    // applyChange.
    requested_.reset();
    if (next == current_)
        return false;
    current().left();
    current_ = next;
    current().entered();
    return true;
}

void ScreenManager::show(AppState state) {
    request(state);
    applyChange();
}

Screen& ScreenManager::current() const {
    return *screens_[int(current_)];
}
