// The frame: the background scene, what the state shows, the cursor.
#include "app/Application.h"

#include "app/FrameClock.h"
#include "engine/StateSwitch.h"

namespace {

constexpr float kNearPlane = 0.01f, kFarPlane = 1000;
constexpr float kCursorSize = 25;

Matrix4 skyLayer(float degrees, float scale) {
    Matrix4 world;
    world.rotateAxis(1, 0, 0, -90);
    world.rotateAxis(0, 1, 0, degrees);
    if (scale != 1)
        world.scale(scale, scale, scale);
    return world;
}

} // namespace

void Application::draw() {
    stats.beginCpu();
    openFrame();
    switch (state) {
    case AppState::Menu:
        drawMenus();
        break;
    case AppState::Game:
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

// Two turning layers of sky, the second a little smaller and translucent
// over the first. In the menus the sky's own turn is the view, which sets
// the stars drifting.
void Application::drawBackground() {
    renderer.setProjection();
    renderer.setView(backgroundView);
    renderer.setWorld(skyLayer(frameClock.animationClock * 0.5f, 1));
    backgroundScene.draw();
    renderer.setState(StateCategory::Blending, StateSetting::On);
    Matrix4 second = skyLayer(frameClock.animationClock * 0.25f, 0.9f);
    renderer.setWorld(second);
    backgroundScene.draw();
    if (state != AppState::Game)
        backgroundView = second;
    renderer.setState(StateCategory::Blending, StateSetting::Off);
    renderer.setState(StateCategory::Specular, StateSetting::Off);
    renderer.setState(StateCategory::Depth, StateSetting::Off);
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

// The application keeps the scroll position; the page is drawn at it.
void Application::drawRules() {
    rules.leave();
    rules.scroll(rulesScroll - RulesPage::kTop);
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
