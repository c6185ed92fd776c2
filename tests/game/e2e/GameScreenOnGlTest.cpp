// The game's own scenes drawn through the game screen on real OpenGL at
// 1024 x 768 and read back. The pictures are kept beside the test binary
// (game_*.bmp) to be looked at.
#include "device/gl/GlDevice.h"
#include "engine/Renderer.h"
#include "engine/StateSwitch.h"
#include "engine/texture/TextureManager.h"
#include "game/DiceThrow.h"
#include "game/GameScenes.h"
#include "game/GameScreen.h"
#include "game/TableHeight.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr float kSkyClock = 12000;

struct Rgb {
    int r, g, b;
    int sum() const { return r + g + b; }
};

class GameScreenOnGl : public ::testing::Test {
  protected:
    void SetUp() override {
        renderer.fullScreen = false;
        ASSERT_EQ(renderer.createDevice(kWidth, kHeight, 2), 1) << "no GL window";
        scenes.load(DEZZARO_DATA_DIR);
        ASSERT_NE(scenes.dieMesh(), nullptr) << "no dice scene in " << DEZZARO_DATA_DIR;
        ASSERT_EQ(scenes.decor.objectCount(), 3);
        // Five dice at rest, each showing another face.
        const float angles[5][3] = {{0, 0, 0}, {90, 0, 0}, {0, 0, 90}, {-90, 0, 0}, {0, 0, -90}};
        const float places[5][2] = {
            {0, 0}, {-0.045f, 0.03f}, {0.04f, -0.035f}, {0.05f, 0.04f}, {-0.03f, -0.05f}};
        for (int die = 0; die < kDiceCount; ++die) {
            setUpDieBody(bodies[die]);
            bodies[die].setOrientationAngles(angles[die][0], angles[die][1], angles[die][2]);
            bodies[die].position = {places[die][0], kFeltHeight + 0.005f, places[die][1]};
        }
    }

    // The sky covered by the table drawn over it, as the game first drew
    // it, or drawn behind the table where it shows, as the game draws it.
    enum class SkyOrder { First, Behind };

    // One frame as the game draws it: the sky from the latest game view and
    // the game screen. Drawn twice so the sky follows the view; the first
    // time the camera stands turnBefore degrees of pitch back.
    void drawFrame(const ScreenTurn& turn, SkyOrder order = SkyOrder::Behind,
                   float turnBefore = 0) {
        const float pitch = screen.pitch;
        for (int pass = 0; pass < 2; ++pass) {
            screen.pitch = pass == 0 ? pitch - turnBefore : pitch;
            ASSERT_TRUE(renderer.beginFrame());
            renderer.clear();
            renderer.focal = static_cast<float>(kWidth * 100 / 800);
            renderer.nearPlane = 0.01f;
            renderer.farPlane = 1000;
            renderer.setState(StateCategory::Lighting, StateSetting::Off);
            renderer.setState(StateCategory::Culling, StateSetting::CullClockwise);
            renderer.setState(StateCategory::Depth, StateSetting::On);
            renderer.setState(StateCategory::Stage0, StateSetting::Stage0Textured);
            renderer.setProjection();
            const Matrix4 skyProjection = renderer.projection();
            const Matrix4 skyView = screen.sceneView();
            if (order == SkyOrder::Behind) {
                screen.drawGameScreen(turn, 0, 0, [&] {
                    scenes.drawBackgroundBehind(kSkyClock, skyProjection, skyView,
                                                screen.lowestSkyShown());
                });
            } else {
                renderer.setView(skyView);
                scenes.drawBackground(kSkyClock);
                screen.drawGameScreen(turn, 0, 0);
            }
            renderer.endFrame();
            ASSERT_TRUE(device.readBackBuffer(pixels, width, height));
            renderer.present();
        }
    }

    void save(const char* name) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceFrom(pixels.data(), width, height, 32, width * 4,
                                                        0xFF0000, 0xFF00, 0xFF, 0);
        ASSERT_NE(surface, nullptr);
        SDL_SaveBMP(surface, name);
        SDL_FreeSurface(surface);
    }

    Rgb pixel(int x, int y) const {
        uint32_t p = pixels[static_cast<size_t>(y * width + x)];
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                static_cast<int>(p & 0xFF)};
    }

    // The pixel under a world point in the latest frame's view.
    void screenOf(Vector3 p, int& x, int& y) {
        Matrix4 all =
            device.transform(TransformType::View) * device.transform(TransformType::Projection);
        float clip[4];
        for (int c = 0; c < 4; ++c)
            clip[c] = p.x * all.m[0][c] + p.y * all.m[1][c] + p.z * all.m[2][c] + all.m[3][c];
        x = static_cast<int>((clip[0] / clip[3] + 1) * kWidth / 2);
        y = static_cast<int>((1 - clip[1] / clip[3]) * kHeight / 2);
    }

    GlDevice device;
    Renderer renderer{device};
    TextureManager textures{renderer};
    GameScenes scenes{renderer};
    RigidBody bodies[kDiceCount];
    RigidBody* dice[kDiceCount] = {&bodies[0], &bodies[1], &bodies[2], &bodies[3], &bodies[4]};
    DiceState state;
    GameScreen screen{renderer, scenes, dice, state};
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
};

TEST_F(GameScreenOnGl, ADieCastsItsShadowOnTheFeltBesideIt) {
    // The lights stand high to either side in x: each die's shadow reaches
    // a few millimetres beyond it along x.
    const Vector3 beside = bodies[0].position + Vector3{0.0068f, -0.005f, 0};
    ScreenTurn noDice{false, false, false, 3, 2};
    drawFrame(noDice);
    int x = 0, y = 0;
    screenOf(beside, x, y);
    Rgb bare = pixel(x, y);
    ScreenTurn diceShown{false, false, false, 1, 2};
    drawFrame(diceShown);
    save("game_top.bmp");
    Rgb shaded = pixel(x, y);
    EXPECT_GT(bare.g, 40) << "lit felt";
    EXPECT_LT(shaded.sum() * 10, bare.sum() * 8)
        << "the shadow darkens the felt at " << x << ", " << y;
    // Beside the pip of the one on top.
    int topX = 0, topY = 0;
    screenOf(bodies[0].position + Vector3{0, 0.005f, 0.0025f}, topX, topY);
    EXPECT_GT(pixel(topX, topY).sum(), 3 * 150) << "the die's ivory top face";
}

TEST_F(GameScreenOnGl, TheOrbitViewShowsTheTableFromAboveWithTheSkyBehind) {
    drawFrame({true, false, false, 2, 2});
    save("game_orbit.bmp");
    int x = 0, y = 0;
    screenOf(bodies[0].position, x, y);
    EXPECT_NEAR(x, kWidth / 2, 2) << "the camera looks at the die in the middle";
    int topX = 0, topY = 0;
    screenOf(bodies[0].position + Vector3{0, 0.005f, 0.0025f}, topX, topY);
    EXPECT_GT(pixel(topX, topY).sum(), 3 * 150) << "a lit die face";
    // The die's side facing the camera lies below its top on the screen.
    int sideX = 0, sideY = 0;
    screenOf(bodies[0].position + Vector3{0.0051f, -0.002f, 0}, sideX, sideY);
    EXPECT_GT(sideY, y);
    Rgb side = pixel(sideX, sideY - 1);
    EXPECT_GT(side.sum(), 3 * 60) << "the ambient light shows the side";
    Rgb sky = pixel(kWidth / 2, 5);
    EXPECT_LT(sky.sum(), 3 * 120) << "a night sky above the table";

    screen.pitch = 330;
    screen.yaw = 40;
    drawFrame({true, false, false, 2, 2});
    save("game_orbit_turned.bmp");
    screen.pitch = 370;
    drawFrame({true, false, false, 2, 2});
    save("game_orbit_low.bmp");
}

// Drawing the sky behind the table fills fewer pixels; the picture stays
// the one of the sky drawn first and covered.
TEST_F(GameScreenOnGl, TheSkyDrawnBehindTheTableGivesTheSamePicture) {
    struct View {
        const char* name;
        ScreenTurn turn;
        float pitch, yaw, turnBefore;
    };
    // A turn between two frames moves the sky, drawn through the view of
    // the frame before, against the table.
    const View views[] = {
        {"orbit", {true, false, false, 2, 2}, 0, 0, 0},
        {"orbit turned", {true, false, false, 2, 2}, 330, 40, 0},
        {"orbit low", {true, false, false, 2, 2}, 370, 0, 0},
        {"orbit turning fast", {true, false, false, 2, 2}, 350, 90, -20},
        {"top view before a throw", {false, false, false, 3, 2}, 0, 0, 0},
        {"top view with dice, five columns", {false, false, false, 1, 5}, 0, 0, 0},
        {"top view of the coefficients", {false, false, true, 1, 1}, 0, 0, 0},
    };
    for (const View& view : views) {
        screen.pitch = view.pitch;
        screen.yaw = view.yaw;
        drawFrame(view.turn, SkyOrder::First, view.turnBefore);
        const std::vector<uint32_t> first = pixels;
        drawFrame(view.turn, SkyOrder::Behind, view.turnBefore);
        ASSERT_EQ(pixels.size(), first.size());
        int largest = 0;
        std::string overOne; // the first 20 named
        int countOverOne = 0;
        for (size_t i = 0; i < pixels.size(); ++i) {
            int difference = 0;
            for (int shift : {0, 8, 16})
                difference = std::max(difference, std::abs(int((pixels[i] >> shift) & 0xFF) -
                                                           int((first[i] >> shift) & 0xFF)));
            largest = std::max(largest, difference);
            if (difference > 1 && ++countOverOne <= 20)
                overOne += " (" + std::to_string(int(i) % width) + ", " +
                           std::to_string(int(i) / width) + ") by " + std::to_string(difference);
        }
        if (countOverOne > 20)
            overOne += " and " + std::to_string(countOverOne - 20) + " more";
        EXPECT_LE(largest, 2) << view.name << ": pixels over 1/255:" << overOne;
        if (countOverOne > 0 && largest <= 2)
            std::printf("%s: pixels over 1/255:%s\n", view.name, overOne.c_str());
    }
}

} // namespace
