/*
 * Plays the logo sequence: update creates it and stores the frame time, draw advances it and
 * requests the menus when it reports its end.
 */
#include "app/screens/IntroScreen.h"

#include "app/screens/ScreenManager.h"

IntroScreen::IntroScreen(Renderer& renderer, ScreenManager& screens)
    : renderer_(renderer), screens_(screens) {}

IntroScreen::~IntroScreen() = default;

void IntroScreen::left() {
    sequence_.reset();
}

void IntroScreen::update(float dt) {
    if (!sequence_) {
        sequence_ = std::make_unique<LogoSequence>(renderer_);
        sequence_->setup();
        // The first dt passed before the sequence existed, so the logo starts at time zero.
        dt = 0;
    }
    frameMs_ = dt;
}

void IntroScreen::draw() {
    if (!sequence_ || sequence_->frame(frameMs_, skipRequested_))
        screens_.request(AppState::Menu);
}

bool IntroScreen::handleEvent(const SDL_Event& event) {
    skipRequested_ = skipRequested_ || event.type == SDL_KEYDOWN || event.type == SDL_KEYUP ||
                     event.type == SDL_MOUSEBUTTONDOWN;
    return true;
}
