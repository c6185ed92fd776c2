/*
 * Opens and closes the device frame around a screen's own drawing. The menus' sky is drawn at once
 * on opening; the game's opening only stores the camera for drawSkyBehind, which must therefore
 * come after openBehind. Each opening needs one close, which ends and presents the frame.
 */
#include "app/screens/ScreenFrame.h"

#include "engine/Renderer.h"
#include "engine/StateSwitch.h"
#include "engine/texture/TextureManager.h"
#include "game/GameScenes.h"

namespace {

constexpr float kNearPlane = 0.01f, kFarPlane = 1000;
constexpr float kCursorSize = 25;

} // namespace

ScreenFrame::ScreenFrame(Renderer& renderer, TextureManager& textures, GameScenes& scenes,
                         const FrameClock& clock, FrameStats& stats, const Pointer& pointer)
    : renderer_(renderer), textures_(textures), scenes_(scenes), clock_(clock), stats_(stats),
      pointer_(pointer) {}

void ScreenFrame::openDevice() {
    renderer_.beginFrame();
    renderer_.clear();
    // Grows with the width, in whole numbers: 800 gives 100 and 1024 gives 128. It is set with the
    // planes before setProjection.
    renderer_.focal = float(renderer_.screenWidth() * 100 / 800);
    renderer_.nearPlane = kNearPlane;
    renderer_.farPlane = kFarPlane;
    renderer_.setState(StateCategory::Lighting, StateSetting::Off);
    renderer_.setState(StateCategory::Culling, StateSetting::CullClockwise);
    renderer_.setState(StateCategory::Depth, StateSetting::On);
    renderer_.setState(StateCategory::Stage0, StateSetting::Stage0Textured);
    renderer_.setProjection();
}

void ScreenFrame::open() {
    openDevice();
    renderer_.setView(backgroundView);
    scenes_.drawBackground(clock_.animationClock);
    // Kept for the next frame, so each menu frame sees the sky through the turn the previous one
    // left.
    backgroundView = scenes_.background.world;
}

void ScreenFrame::openBehind(const Matrix4& gameView) {
    openDevice();
    // Saved here so that the later sky drawing does not depend on what the game has since set.
    skyProjection_ = renderer_.projection();
    skyView_ = gameView;
}

void ScreenFrame::drawSkyBehind(float lowestElevation) {
    scenes_.drawBackgroundBehind(clock_.animationClock, skyProjection_, skyView_, lowestElevation);
}

void ScreenFrame::close(bool withCursor) {
    if (withCursor) {
        renderer_.setState(StateCategory::Blending, StateSetting::On);
        // Without the depth test the cursor covers whatever is already drawn; it is switched on
        // again below.
        renderer_.setState(StateCategory::Depth, StateSetting::Off);
        textures_.bindTexture(cursorPicture);
        renderer_.drawSpriteRGBA(float(pointer_.x), float(pointer_.y), kCursorSize, kCursorSize, 0,
                                 0, 1, 1, 1, 1, 1, 1);
        renderer_.setState(StateCategory::Blending, StateSetting::Off);
        renderer_.setState(StateCategory::Depth, StateSetting::On);
    }
    stats_.endCpu();
    renderer_.endFrame();
    renderer_.present();
}
