// The frame: the background scene, what the state shows, the cursor.
#include "app/Application.h"

#include "app/FrameClock.h"
#include "engine/StateSwitch.h"

#include <algorithm>

namespace {

constexpr float kNearPlane = 0.01f, kFarPlane = 1000;
constexpr float kCursorSize = 25;
// The page behind the rules lines, which start at x 180 and wrap within
// about 530 pixels.
constexpr float kRulesPageLeft = 150, kRulesPageWidth = 590, kRulesPageMargin = 40;

} // namespace

void Application::draw() {
    stats.beginCpu();
    openFrame();
    switch (state) {
    case AppState::Menu:
        drawMenus();
        break;
    case AppState::Game:
        screen.drawGameScreen(screenTurnOf(flow), mouseX, mouseY, [this] {
            scenes.drawBackgroundBehind(frameClock.animationClock, skyProjection_, skyView_);
        });
        menu.draw();
        break;
    case AppState::Rules:
        drawRules();
        break;
    case AppState::Starting:
        break;
    }
    closeFrame();
    if (state == AppState::Menu)
        stats.menuFrameDrawn();
    stats.frameDrawn();
}

void Application::openFrame() {
    renderer.beginFrame();
    renderer.clear();
    renderer.focal = float(renderer.screenWidth() * 100 / 800);
    renderer.nearPlane = kNearPlane;
    renderer.farPlane = kFarPlane;
    renderer.setState(StateCategory::Lighting, StateSetting::Off);
    renderer.setState(StateCategory::Culling, StateSetting::CullClockwise);
    renderer.setState(StateCategory::Depth, StateSetting::On);
    renderer.setState(StateCategory::Stage0, StateSetting::Stage0Textured);
    drawBackground();
}

// During a game the sky is seen through the game camera of the previous
// frame, and drawn behind the table once it is drawn, so that it fills only
// the pixels the table leaves; in the menus the second layer's own turn is
// the view, which sets the stars drifting.
void Application::drawBackground() {
    renderer.setProjection();
    if (state == AppState::Game) {
        skyProjection_ = renderer.projection();
        skyView_ = screen.sceneView();
        return;
    }
    renderer.setView(backgroundView);
    scenes.drawBackground(frameClock.animationClock);
    backgroundView = scenes.background.world;
}

// The device calls of the frame's end are not the game's own time.
void Application::closeFrame() {
    if (state != AppState::Rules) {
        renderer.setState(StateCategory::Blending, StateSetting::On);
        renderer.setState(StateCategory::Depth, StateSetting::Off);
        textures.bindTexture(cursorPicture);
        renderer.drawSpriteRGBA(float(mouseX), float(mouseY), kCursorSize, kCursorSize, 0, 0, 1, 1,
                                1, 1, 1, 1);
        renderer.setState(StateCategory::Blending, StateSetting::Off);
        renderer.setState(StateCategory::Depth, StateSetting::On);
    }
    stats.endCpu();
    renderer.endFrame();
    renderer.present();
}

// The game font is dark grey: a pale page behind the lines keeps them
// readable over the night sky.
// A bar along the page's right edge shows how much of the rules is in view
// and where; none when all of it is.
void Application::drawRulesScrollBar(float height) {
    const auto [start, share] = rules.view(renderer.screenHeight());
    if (share >= 1)
        return;
    const float x = kRulesPageLeft + kRulesPageWidth - 14, top = kRulesPageMargin + 10;
    const float track = height - 2 * top;
    renderer.drawSpriteRGBA(x, top, 6, track, 0, 0, 1, 1, 0.55f, 0.5f, 0.42f, 0.35f);
    renderer.drawSpriteRGBA(x, top + track * start, 6, std::max(track * share, 12.0f), 0, 0, 1, 1,
                            0.35f, 0.3f, 0.22f, 0.9f);
}

void Application::drawRules() {
    const float height = float(renderer.screenHeight());
    renderer.setState(StateCategory::Blending, StateSetting::On);
    renderer.setState(StateCategory::Depth, StateSetting::Off);
    renderer.setState(StateCategory::Culling, StateSetting::CullNone);
    renderer.setState(StateCategory::Stage0, StateSetting::Stage0Untextured);
    renderer.drawSpriteRGBA(kRulesPageLeft, kRulesPageMargin, kRulesPageWidth,
                            height - 2 * kRulesPageMargin, 0, 0, 1, 1, 0.93f, 0.9f, 0.82f, 0.88f);
    drawRulesScrollBar(height);
    renderer.setState(StateCategory::Blending, StateSetting::Off);
    rules.draw(font, renderer.screenHeight());
}

// Without a menu script there is nothing to click: say so on the screen as
// well as in the log, and let the window's close button end the game.
void Application::drawMenus() {
    if (!menu.elements().empty()) {
        menu.draw();
        return;
    }
    if (noMenuText_ < 0) {
        noMenuText_ = font.addTextUtf8("No menu script: see log.txt", -1);
        font.uploadPages(noMenuText_);
    }
    font.drawText2D(noMenuText_, renderer.screenWidth() / 2, renderer.screenHeight() / 2, 0, 0, 1,
                    1);
}
