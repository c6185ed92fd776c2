#include "app/screens/RulesScreen.h"

#include "app/screens/ScreenFrame.h"
#include "app/screens/ScreenManager.h"
#include "engine/Renderer.h"
#include "engine/StateSwitch.h"
#include "gui/RulesPage.h"

#include <algorithm>

namespace {

// The page behind the rules lines, which start at x 180 and wrap within
// about 530 pixels.
constexpr float kPageLeft = 150, kPageWidth = 590, kPageMargin = 40;

} // namespace

RulesScreen::RulesScreen(RulesPage& rules, Font& font, Renderer& renderer, ScreenFrame& frame,
                         ScreenManager& screens)
    : rules_(rules), font_(font), renderer_(renderer), frame_(frame), screens_(screens) {}

// The game font is dark grey: a pale page behind the lines keeps them
// readable over the night sky.
void RulesScreen::draw() {
    frame_.open();
    const float height = float(renderer_.screenHeight());
    renderer_.setState(StateCategory::Blending, StateSetting::On);
    renderer_.setState(StateCategory::Depth, StateSetting::Off);
    renderer_.setState(StateCategory::Culling, StateSetting::CullNone);
    renderer_.setState(StateCategory::Stage0, StateSetting::Stage0Untextured);
    renderer_.drawSpriteRGBA(kPageLeft, kPageMargin, kPageWidth, height - 2 * kPageMargin, 0, 0, 1,
                             1, 0.93f, 0.9f, 0.82f, 0.88f);
    drawScrollBar(height);
    renderer_.setState(StateCategory::Blending, StateSetting::Off);
    rules_.draw(font_, renderer_.screenHeight());
    frame_.close(false);
}

// A bar along the page's right edge shows how much of the rules is in view
// and where; none when all of it is.
void RulesScreen::drawScrollBar(float height) {
    const auto [start, share] = rules_.view(renderer_.screenHeight());
    if (share >= 1)
        return;
    const float x = kPageLeft + kPageWidth - 14, top = kPageMargin + 10;
    const float track = height - 2 * top;
    renderer_.drawSpriteRGBA(x, top, 6, track, 0, 0, 1, 1, 0.55f, 0.5f, 0.42f, 0.35f);
    renderer_.drawSpriteRGBA(x, top + track * start, 6, std::max(track * share, 12.0f), 0, 0, 1, 1,
                             0.35f, 0.3f, 0.22f, 0.9f);
}

bool RulesScreen::handleEvent(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN) {
        const SDLKey key = event.key.keysym.sym;
        if (key == SDLK_ESCAPE)
            leave();
        else if (key == SDLK_UP)
            rules_.scroll(kScrollStep, renderer_.screenHeight());
        else if (key == SDLK_DOWN)
            rules_.scroll(-kScrollStep, renderer_.screenHeight());
    } else if (event.type == SDL_MOUSEBUTTONDOWN) {
        if (event.button.button == SDL_BUTTON_WHEELUP)
            rules_.scroll(kScrollStep, renderer_.screenHeight());
        else if (event.button.button == SDL_BUTTON_WHEELDOWN)
            rules_.scroll(-kScrollStep, renderer_.screenHeight());
        else
            leave();
    }
    return true;
}

void RulesScreen::leave() {
    screens_.request(AppState::Menu);
    rules_.leave();
}
