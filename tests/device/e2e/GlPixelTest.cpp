// Draws known primitives through the renderer on real OpenGL and reads the
// pixels back, so the conventions of the GL device are proven, not assumed:
// colour order, y direction, texture rows, 16-bit formats, winding, depth,
// lighting and the window re-opened with a new context.
#include "device/gl/GlDevice.h"
#include "engine/Renderer.h"
#include "engine/StateSwitch.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// The size of the window and of its back buffer. project() scales by it, and the tests that look
// at the middle read pixel (160, 120).
constexpr int kWidth = 320, kHeight = 240;

// Channels are signed ints rather than bytes, so pixel() can return -1 for a place outside the
// buffer.
struct Rgb {
    int r, g, b;
};

// The memory layout has to match Fvf::Xyz | Fvf::Diffuse: three floats, then the colour as
// 0xAARRGGBB, 16 bytes in all. The size is passed to the device as the stride, so a new member
// here would need a new vertex format too.
struct PositionColour {
    float x, y, z;
    uint32_t colour;
};

struct PositionNormal {
    // Laid out for Fvf::Xyz | Fvf::Normal, 24 bytes a vertex. It carries no colour, so what a lit
    // draw shows comes from the lights, the ambient part and the material.
    float x, y, z, nx, ny, nz;
};

// The suite shares one device and one renderer, and a test body runs inside a frame that SetUp
// opens and TearDown closes. SetUp puts back only the five state categories it names. Transforms,
// ambient, lights, samplers, streams and declarations carry over from test to test, so a test that
// changes them has to undo the change or later tests must set their own.
class GlPixels : public ::testing::Test {
  protected:
    // The window is opened once for the suite. The renderer is built on a reference to the device,
    // so the device has to exist first.
    static void SetUpTestSuite() {
        device = new GlDevice;
        renderer = new Renderer(*device);
        renderer->fullScreen = false;
        ASSERT_EQ(renderer->createDevice(kWidth, kHeight, 2), 1) << "no GL window";
    }
    // Deletes in reverse order of creation, because the renderer still refers to the device.
    static void TearDownTestSuite() {
        delete renderer;
        delete device;
    }

    // Culling is off by default so that a test can draw a triangle without minding its winding.
    // Depth is on, which matters to tests that draw twice in the same place. A failed beginFrame
    // is fatal here, and gtest then skips the test body.
    void SetUp() override {
        ASSERT_TRUE(renderer->beginFrame());
        renderer->clear();
        renderer->setState(StateCategory::Culling, StateSetting::CullNone);
        renderer->setState(StateCategory::Depth, StateSetting::On);
        renderer->setState(StateCategory::Blending, StateSetting::Off);
        renderer->setState(StateCategory::Lighting, StateSetting::Off);
        renderer->setState(StateCategory::Stage0, StateSetting::Stage0Untextured);
    }
    // Presenting comes last because the pixels are read from the back buffer, whose contents are
    // not to be relied on after a present.
    void TearDown() override {
        renderer->endFrame();
        renderer->present();
    }

    // Copies the whole back buffer on each call, so it sees what was drawn up to that moment and
    // can be used between two draws. Row 0 is the top row.
    Rgb pixel(int x, int y) {
        std::vector<uint32_t> argb;
        int width = 0, height = 0;
        EXPECT_TRUE(device->readBackBuffer(argb, width, height));
        // Also catches a failed read that left both sizes at 0. The result of -1 is just one away
        // from black, so black has to be checked with tolerance 0 for an off-screen read to fail.
        if (x < 0 || y < 0 || x >= width || y >= height)
            return {-1, -1, -1};
        // The rows lie one after the other without padding. A value of 0xFF204080 gives r = 0x20,
        // g = 0x40 and b = 0x80; the alpha byte is dropped.
        uint32_t p = argb[static_cast<size_t>(y * width + x)];
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                static_cast<int>(p & 0xFF)};
    }

    // Each channel is compared by itself, so a failure tells which one is off; the text in what is
    // added to the message.
    static void expectNear(Rgb actual, Rgb expected, int tolerance, const char* what) {
        EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
        EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
        EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
    }

    // Where a world point lands in pixels (y down) by the device's own
    // definition of its transforms, independent of GL.
    static void project(const float world[3], float& x, float& y) {
        // Points are row vectors here: they are multiplied from the left, so the world matrix
        // comes first and the translation sits in row 3. Reversing the product would give other
        // positions.
        Matrix4 all = device->transform(TransformType::World) *
                      device->transform(TransformType::View) *
                      device->transform(TransformType::Projection);
        // The point's w is taken as 1, which is why row 3 is added without a factor.
        float clip[4];
        for (int c = 0; c < 4; ++c)
            clip[c] = world[0] * all.m[0][c] + world[1] * all.m[1][c] + world[2] * all.m[2][c] +
                      all.m[3][c];
        // After the division by w, -1 to 1 spans the screen: 0.5 gives x = 1.5 * 320 / 2 = 240.
        // The point must lie in front of the camera, since w is not checked for zero.
        x = (clip[0] / clip[3] + 1) * kWidth / 2;
        // Turned over because clip space has y up and pixels have y down: 0.5 gives 0.5 * 240 / 2
        // = 60, above the middle.
        y = (1 - clip[1] / clip[3]) * kHeight / 2;
    }

    // True when the triangle turns clockwise as seen on the screen.
    static bool clockwiseOnScreen(const PositionColour triangle[3]) {
        // Both edges are taken from corner 0. Screen points (0, 0), (10, 0), (0, 10) give 10 * 10
        // - 0 * 0 = 100, a clockwise turn. Three points on a line give 0 and count as not
        // clockwise.
        float sx[3], sy[3];
        for (int i = 0; i < 3; ++i) {
            const float p[3] = {triangle[i].x, triangle[i].y, triangle[i].z};
            project(p, sx[i], sy[i]);
        }
        // With y pointing down, a positive cross product turns clockwise.
        return (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]) > 0;
    }

    // Averages the projected corners, which gives a point inside the triangle as it appears on the
    // screen and so a pixel well away from its edges. The casts cut the fraction off and name the
    // pixel that holds the point.
    static void centreOf(const PositionColour triangle[3], int& x, int& y) {
        float cx = 0, cy = 0;
        for (int i = 0; i < 3; ++i) {
            const float p[3] = {triangle[i].x, triangle[i].y, triangle[i].z};
            float px, py;
            project(p, px, py);
            cx += px / 3;
            cy += py / 3;
        }
        x = static_cast<int>(cx);
        y = static_cast<int>(cy);
    }

    // Sets the vertex format each time, so it does not depend on what an earlier draw left behind.
    static void drawTriangle(const PositionColour triangle[3]) {
        device->setFvf(Fvf::Xyz | Fvf::Diffuse);
        device->drawPrimitiveUp(PrimitiveType::TriangleList, 1, triangle, sizeof(PositionColour));
    }

    // Makes a square texture with a single level from texels listed row by row, top row first. The
    // list must hold side * side values. Returns null when the texture cannot be made or locked,
    // so callers check it before binding.
    static std::unique_ptr<DeviceTexture> texture(PixelFormat format,
                                                  const std::vector<uint32_t>& texels, int side) {
        auto made = device->createTexture(side, side, 1, 0, format, Pool::Managed);
        if (!made)
            return nullptr;
        LockedRect rect;
        if (!made->lock(0, rect))
            return nullptr;
        int size = bytesPerPixel(format);
        // Copies just the low bytes of each value, which on a little-endian machine is the whole
        // 16-bit texel for the 2-byte formats. Rows are stepped by the pitch, which may be wider
        // than side * size.
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                std::memcpy(static_cast<uint8_t*>(rect.bits) + y * rect.pitch + x * size,
                            &texels[static_cast<size_t>(y * side + x)], static_cast<size_t>(size));
        made->unlock(0);
        return made;
    }

    // Point filtering gives each pixel the colour of one texel with no mixing across texel
    // borders, so exact colours can be expected. The caller keeps ownership of the texture.
    static void bind(DeviceTexture* t) {
        renderer->bindStageTexture(0, 1, t, true, false);
        device->setSamplerState(0, SamplerState::MagFilter, stateValue(TextureFilter::Point));
        device->setSamplerState(0, SamplerState::MinFilter, stateValue(TextureFilter::Point));
        renderer->setState(StateCategory::Stage0, StateSetting::Stage0Textured);
    }

    // With the default view matrix the eye is at the world origin and looks along positive z, so
    // geometry at z = 10 is ten units in front of it and x = y = 0 falls in the middle of the
    // screen.
    static void lookFromOrigin() {
        renderer->setProjection();
        renderer->setView(Matrix4{});
    }

    // Static because gtest builds a new fixture object for each test while the window stays open.
    // Both are owned by the suite functions above.
    static GlDevice* device;
    static Renderer* renderer;
};

GlDevice* GlPixels::device = nullptr;
Renderer* GlPixels::renderer = nullptr;
} // namespace

// The two sprites mirror each other closely enough to expose a wrong y direction: turned over, red
// would cover rows 190 to 219 and blue rows 10 to 39, and both colour checks would read the other
// sprite. Swapped red and blue channels fail in the same way.
TEST_F(GlPixels, SpriteInPixelsWithColourOrderAndYDown) {
    expectNear(pixel(5, 5), {0, 0, 0}, 0, "cleared to black");
    renderer->drawSprite(10, 20, 40, 30, 0, 0, 1, 1, 1, 0, 0);
    renderer->drawSprite(10, 200, 40, 30, 0, 0, 1, 1, 0, 0, 1);
    expectNear(pixel(30, 35), {255, 0, 0}, 1, "red sprite near the top");
    expectNear(pixel(30, 215), {0, 0, 255}, 1, "blue sprite near the bottom");
    expectNear(pixel(9, 35), {0, 0, 0}, 0, "left of the sprite");
    // The sprite covers x from 10 to 49 and y from 20 to 49: position plus size is the first pixel
    // outside. These three checks would catch a shift of a pixel at either end.
    expectNear(pixel(10, 20), {255, 0, 0}, 1, "first pixel of the sprite");
    expectNear(pixel(49, 49), {255, 0, 0}, 1, "last pixel of the sprite");
    expectNear(pixel(50, 50), {0, 0, 0}, 0, "past the sprite");
}

TEST_F(GlPixels, SpritesStayUnlitWithLightingOn) {
    // Pre-transformed vertices have no normal to light: lighting on, no light
    // and no ambient would turn a lit sprite black.
    renderer->setAmbient(0, 0, 0);
    renderer->setState(StateCategory::Lighting, StateSetting::On);
    renderer->drawSprite(10, 20, 40, 30, 0, 0, 1, 1, 1, 0, 0);
    expectNear(pixel(30, 35), {255, 0, 0}, 1, "the sprite's own red");
    // The ambient colour stays black, as SetUp does not restore it. The tests further down that
    // use lighting set their own.
    renderer->setState(StateCategory::Lighting, StateSetting::Off);
}

TEST_F(GlPixels, TexturedSpriteRowsAndAlphaBlending) {
    // Rows top to bottom: v = 0 is the first row written.
    auto t = texture(PixelFormat::A8R8G8B8, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF}, 2);
    ASSERT_NE(t, nullptr);
    // A half-green ground, drawn with blending off, for the translucent texel to mix with.
    renderer->drawSprite(0, 0, 100, 100, 0, 0, 1, 1, 0, 0.5f, 0);
    bind(t.get());
    renderer->setState(StateCategory::Blending, StateSetting::BlendAlpha);
    renderer->drawSprite(0, 0, 100, 100, 0, 0, 1, 1, 1, 1, 1);
    // Each texel covers 50 by 50 pixels, so 25 and 75 are texel centres. Textures stored upside
    // down would swap red with green's row below it.
    expectNear(pixel(25, 25), {255, 0, 0}, 1, "top left texel");
    expectNear(pixel(75, 25), {0, 255, 0}, 1, "top right texel");
    expectNear(pixel(25, 75), {0, 0, 255}, 1, "bottom left texel");
    // Alpha 0x80 is about 0.5. Red and blue get 0.5 * 255 = 128 from the white texel and nothing
    // from the ground; green gets 128 plus half of the ground's 127, about 192.
    expectNear(pixel(75, 75), {128, 192, 128}, 3, "half-transparent white over green");
    renderer->setState(StateCategory::Stage0, StateSetting::Stage0Untextured);
}

TEST_F(GlPixels, SixteenAndThirtyTwoBitFormatsKeepTheirColours) {
    // Texels are written as the format packs them. In A4R4G4B4, 0xF0F0 reads as alpha F, red 0,
    // green F, blue 0, so it is opaque green.
    struct Case {
        PixelFormat format;
        uint32_t texel;
        Rgb expected;
    } cases[] = {
        {PixelFormat::R5G6B5, 0xF800, {255, 0, 0}}, // red
        {PixelFormat::R5G6B5, 0x07E0, {0, 255, 0}}, // green
        {PixelFormat::R5G6B5, 0x001F, {0, 0, 255}}, // blue
        {PixelFormat::X1R5G5B5, 0x7C00, {255, 0, 0}},
        {PixelFormat::X1R5G5B5, 0x001F, {0, 0, 255}},
        {PixelFormat::A4R4G4B4, 0xF0F0, {0, 255, 0}},
        {PixelFormat::A4R4G4B4, 0xFF00, {255, 0, 0}},
        {PixelFormat::X8R8G8B8, 0x00204080, {0x20, 0x40, 0x80}}, // the X byte is no alpha
        {PixelFormat::A8R8G8B8, 0xFF804020, {0x80, 0x40, 0x20}},
    };
    // Each case gets its own strip of cleared ground: sprites are 20 wide and 30 apart, and the
    // ninth ends at x = 259, still inside the window.
    int x = 0;
    for (const Case& c : cases) {
        auto t = texture(c.format, {c.texel, c.texel, c.texel, c.texel}, 2);
        ASSERT_NE(t, nullptr);
        bind(t.get());
        // Blending is what makes a wrong alpha visible. Were the zero top byte of 0x00204080 used
        // as alpha, the sprite would vanish and the black ground would be read; the clear top bit
        // of the X1R5G5B5 texels is tested likewise.
        renderer->setState(StateCategory::Blending, StateSetting::BlendAlpha);
        renderer->drawSprite(static_cast<float>(x), 0, 20, 20, 0, 0, 1, 1, 1, 1, 1);
        // The tolerance leaves room for how few bits are widened to eight: a full 5-bit channel
        // may come out as 255 or, when merely shifted, as 31 * 8 = 248.
        expectNear(pixel(x + 10, 10), c.expected, 9, "texel colour");
        x += 30;
    }
    renderer->setState(StateCategory::Stage0, StateSetting::Stage0Untextured);
}

TEST_F(GlPixels, CullingFollowsTheWindingSeenOnScreen) {
    lookFromOrigin();
    // The left triangle runs bottom left, bottom right, top; the right one visits its top corner
    // second, which gives it the opposite winding.
    const PositionColour left[3] = {
        {-3, -1, 10, 0xFFFF0000}, {-1, -1, 10, 0xFFFF0000}, {-2, 1, 10, 0xFFFF0000}};
    const PositionColour right[3] = {
        {1, -1, 10, 0xFF00FF00}, {2, 1, 10, 0xFF00FF00}, {3, -1, 10, 0xFF00FF00}};
    // The rest of the test rests on this: with equal windings, one cull mode would hide both
    // triangles or neither.
    ASSERT_NE(clockwiseOnScreen(left), clockwiseOnScreen(right));
    // Which triangle is the clockwise one is worked out from the projection, so the expectation
    // does not lean on what GL itself calls the front.
    const PositionColour* clockwise = clockwiseOnScreen(left) ? left : right;
    const PositionColour* counter = clockwiseOnScreen(left) ? right : left;
    int cwX, cwY, ccwX, ccwY;
    centreOf(clockwise, cwX, cwY);
    centreOf(counter, ccwX, ccwY);
    Rgb cwColour = clockwise == left ? Rgb{255, 0, 0} : Rgb{0, 255, 0};
    Rgb ccwColour = clockwise == left ? Rgb{0, 255, 0} : Rgb{255, 0, 0};

    renderer->setState(StateCategory::Culling, StateSetting::CullClockwise); // cull clockwise
    drawTriangle(left);
    drawTriangle(right);
    expectNear(pixel(cwX, cwY), {0, 0, 0}, 0, "clockwise face culled");
    expectNear(pixel(ccwX, ccwY), ccwColour, 1, "counter-clockwise face kept");

    // Without this the face kept by the first half would still be standing where the second half
    // expects black.
    renderer->clear();
    renderer->setState(StateCategory::Culling,
                       StateSetting::CullCounterClockwise); // cull counter-clockwise
    drawTriangle(left);
    drawTriangle(right);
    expectNear(pixel(cwX, cwY), cwColour, 1, "clockwise face kept");
    expectNear(pixel(ccwX, ccwY), {0, 0, 0}, 0, "counter-clockwise face culled");
}

TEST_F(GlPixels, WorldYUpLandsWhereTheDeviceTransformsPutIt) {
    lookFromOrigin();
    // The corners' average height is 0.8, above the eye's axis, so the triangle lies wholly in the
    // upper half of the screen and its mirrored place is empty.
    const PositionColour high[3] = {
        {-1, 0.6f, 10, 0xFFFFFF00}, {1, 0.6f, 10, 0xFFFFFF00}, {0, 1.2f, 10, 0xFFFFFF00}};
    drawTriangle(high);
    int x, y;
    centreOf(high, x, y);
    expectNear(pixel(x, y), {255, 255, 0}, 1, "triangle where projected");
    expectNear(pixel(x, kHeight - y), {0, 0, 0}, 0, "nothing at the mirrored place");
}

TEST_F(GlPixels, DepthTestKeepsTheNearerFace) {
    lookFromOrigin();
    // Both faces have the same outline on the screen, since 2 / 5 equals 4 / 10. Whichever wins
    // therefore hides the other completely.
    const PositionColour nearFace[3] = {
        {-2, -2, 5, 0xFF0000FF}, {2, -2, 5, 0xFF0000FF}, {0, 2, 5, 0xFF0000FF}};
    const PositionColour farFace[3] = {
        {-4, -4, 10, 0xFFFF0000}, {4, -4, 10, 0xFFFF0000}, {0, 4, 10, 0xFFFF0000}};
    drawTriangle(nearFace);
    // The far face is drawn second on purpose: in the other order the near one would win even
    // without a depth test.
    drawTriangle(farFace);
    expectNear(pixel(kWidth / 2, kHeight / 2), {0, 0, 255}, 1,
               "near face over the far one drawn later");
    renderer->setState(StateCategory::Depth, StateSetting::Off);
    drawTriangle(farFace);
    expectNear(pixel(kWidth / 2, kHeight / 2), {255, 0, 0}, 1,
               "without depth test the last one wins");
    // Small but close, it would cover the middle pixel if it were drawn. The depth test is still
    // off at this point, so nothing but clipping can keep its white from showing.
    const PositionColour beforeNearPlane[3] = {{-0.01f, -0.01f, 0.08f, 0xFFFFFFFF},
                                               {0.01f, -0.01f, 0.08f, 0xFFFFFFFF},
                                               {0, 0.01f, 0.08f, 0xFFFFFFFF}};
    drawTriangle(beforeNearPlane);
    expectNear(pixel(kWidth / 2, kHeight / 2), {255, 0, 0}, 1,
               "a face before the near plane is clipped");
}

TEST_F(GlPixels, LitTriangleFacingTheLight) {
    lookFromOrigin();
    renderer->setAmbient(0, 0, 0);
    // Light 0 shines along positive z in pure red. A normal of (0, 0, -1) faces it squarely and
    // gets the full 255; a normal of (0, 0, 1) points away and gets nothing.
    renderer->setDirectionalLight(0, 0, 0, 1, 1, 0, 0);
    renderer->enableLight(0);
    renderer->setState(StateCategory::Lighting, StateSetting::On);
    // Normals towards the viewer, against the light's direction.
    const PositionNormal facing[3] = {
        {-2, -2, 10, 0, 0, -1}, {2, -2, 10, 0, 0, -1}, {0, 2, 10, 0, 0, -1}};
    const PositionNormal away[3] = {
        {-2, -2, 10, 0, 0, 1}, {2, -2, 10, 0, 0, 1}, {0, 2, 10, 0, 0, 1}};
    device->setFvf(Fvf::Xyz | Fvf::Normal);
    device->drawPrimitiveUp(PrimitiveType::TriangleList, 1, facing, sizeof(PositionNormal));
    expectNear(pixel(kWidth / 2, kHeight / 2), {255, 0, 0}, 2, "fully lit in the light's red");
    // Removes the red triangle, which lies in exactly the same place as the next one.
    renderer->clear();
    // With no share from the light, the expected grey is 0.25 * 255, about 64.
    renderer->setAmbient(0.25f, 0.25f, 0.25f);
    device->drawPrimitiveUp(PrimitiveType::TriangleList, 1, away, sizeof(PositionNormal));
    expectNear(pixel(kWidth / 2, kHeight / 2), {64, 64, 64}, 2,
               "turned away: the ambient part only");
    // SetUp does not turn lights off. Left on, this one would add its red to the point light test.
    renderer->disableLight(0);
    renderer->setState(StateCategory::Lighting, StateSetting::Off);
}

TEST_F(GlPixels, NewWindowKeepsTexturesAndStates) {
    // Made once, before any window is re-opened. It is never filled again below, so the green read
    // later has to come through the change of context.
    auto t = texture(PixelFormat::R5G6B5, {0x07E0, 0x07E0, 0x07E0, 0x07E0}, 2);
    ASSERT_NE(t, nullptr);
    struct Case {
        const char* what;
        bool restartVideo;
        bool fullScreen;
    } cases[] = {
        // A restarted video system certainly gives a new GL context. (SDL
        // keeps the context through mode changes, and after a full-screen
        // mode it restarts on other drivers, hence this order.)
        {"new GL context", true, false},
        {"resolution change through full screen", false, true},
    };
    for (const Case& c : cases) {
        // Closes the frame opened by SetUp or by the previous round, since the device is about to
        // be created anew.
        renderer->endFrame();
        if (c.restartVideo) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
        }
        renderer->fullScreen = c.fullScreen;
        // Goes to another size and back, so each round creates the device twice. The flag is
        // cleared in between because the suite's window is not full screen, and project() and
        // later tests count on the usual size.
        ASSERT_EQ(renderer->createDevice(kWidth / 2, kHeight / 2, 2), 1) << c.what;
        renderer->fullScreen = false;
        ASSERT_EQ(renderer->createDevice(kWidth, kHeight, 2), 1) << c.what;
        // Opens the frame that the next round or TearDown will close.
        ASSERT_TRUE(renderer->beginFrame());
        renderer->clear();
        // Only culling and stage 0 are set again here. Depth, blending and lighting stay as they
        // are after the window was re-created.
        renderer->setState(StateCategory::Culling, StateSetting::CullNone);
        bind(t.get());
        renderer->drawSprite(0, 0, 20, 20, 0, 0, 1, 1, 1, 1, 1);
        // A full 6-bit green is 252 when merely shifted to eight bits, hence the tolerance of 4.
        expectNear(pixel(10, 10), {0, 255, 0}, 4, c.what);
        renderer->setState(StateCategory::Stage0, StateSetting::Stage0Untextured);
    }
}

TEST_F(GlPixels, IndexedDrawFromBuffersRefusesIndicesPastTheVertices) {
    lookFromOrigin();
    auto vertices = device->createVertexBuffer(4 * sizeof(PositionColour), Usage::WriteOnly,
                                               Fvf::Xyz | Fvf::Diffuse, Pool::Managed);
    auto indices =
        device->createIndexBuffer(6 * 2, Usage::None, IndexFormat::Index16, Pool::Managed);
    ASSERT_TRUE(vertices && indices);
    const PositionColour quad[4] = {{-1, -1, 10, 0xFF00FFFF},
                                    {1, -1, 10, 0xFF00FFFF},
                                    {1, 1, 10, 0xFF00FFFF},
                                    {-1, 1, 10, 0xFF00FFFF}};
    // Two triangles share the diagonal from corner 0 to corner 2 and together fill the square.
    const uint16_t corners[6] = {0, 1, 2, 0, 2, 3};
    void* data = nullptr;
    ASSERT_TRUE(vertices->lock(0, 0, &data, 0));
    std::memcpy(data, quad, sizeof quad);
    vertices->unlock();
    ASSERT_TRUE(indices->lock(0, 0, &data, 0));
    std::memcpy(data, corners, sizeof corners);
    indices->unlock();
    device->setFvf(Fvf::Xyz | Fvf::Diffuse);
    device->setStreamSource(0, vertices.get(), 0, sizeof(PositionColour));
    device->setIndices(indices.get());
    // The numbers are base vertex 0, lowest index 0, 4 vertices, first index 0 and 2 triangles,
    // which uses exactly the 6 indices there are.
    EXPECT_EQ(device->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 2),
              DeviceResult::Ok);
    expectNear(pixel(kWidth / 2, kHeight / 2), {0, 255, 255}, 1, "quad from the buffers");

    // The base is added to each index: 3 + 1 = 4, while the buffer's vertices are numbered 0 to 3.
    EXPECT_EQ(device->drawIndexedPrimitive(PrimitiveType::TriangleList, 1, 0, 4, 0, 2),
              DeviceResult::InvalidCall)
        << "index 3 from base 1 is past the last vertex";
    // Two triangles from index 3 on would read indices 3 to 8, but the buffer ends at 5.
    EXPECT_EQ(device->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 3, 2),
              DeviceResult::InvalidCall)
        << "more indices than the buffer holds";
    // One triangle from vertex 2 needs vertices 2, 3 and 4, one more than there is.
    EXPECT_EQ(device->drawPrimitive(PrimitiveType::TriangleList, 2, 1), DeviceResult::InvalidCall);
    // Both buffers are destroyed when the test returns, so the device must let go of them first.
    device->setStreamSource(0, nullptr, 0, 0);
    device->setIndices(nullptr);
}

TEST_F(GlPixels, VertexWithoutColourIsWhiteAfterAColouredOne) {
    lookFromOrigin();
    const PositionColour red[3] = {
        {-1, -1, 10, 0xFFFF0000}, {1, -1, 10, 0xFFFF0000}, {0, 1, 10, 0xFFFF0000}};
    // Leaves red behind as the last vertex colour, which GL would otherwise go on using for
    // vertices that bring none.
    drawTriangle(red);
    struct Position {
        float x, y, z;
    } plain[3] = {{-1, -1, 10}, {1, -1, 10}, {0, 1, 10}};
    // The plain triangle has the same corners as the red one, so with depth on it shows only if a
    // face at equal depth passes the test.
    device->setFvf(Fvf::Xyz);
    device->drawPrimitiveUp(PrimitiveType::TriangleList, 1, plain, sizeof(Position));
    expectNear(pixel(kWidth / 2, kHeight / 2 + 5), {255, 255, 255}, 1,
               "white, not the last colour");
}

TEST_F(GlPixels, StageAddAndUntexturedStageShowsTheDiffuseColour) {
    auto t = texture(PixelFormat::X8R8G8B8, {0x00400000, 0x00400000, 0x00400000, 0x00400000}, 2);
    ASSERT_NE(t, nullptr);
    bind(t.get());
    // Has to follow bind(), which selects plain texturing for the stage.
    renderer->setState(StateCategory::Stage0, StateSetting::TextureAdd);
    renderer->drawSprite(0, 0, 20, 20, 0, 0, 1, 1, 0.5f, 0, 0.5f);
    // Red is 64 from the texture plus 127 from the diffuse 0.5, so 191. The texture has no green
    // or blue, and those channels keep the diffuse value.
    expectNear(pixel(10, 10), {0x40 + 127, 0, 127}, 2, "texture added to the diffuse colour");
    renderer->setState(StateCategory::Stage0, StateSetting::Stage0Untextured);
    // The texture is still bound here, so this shows that the untextured state ignores it.
    renderer->drawSprite(30, 0, 20, 20, 0, 0, 1, 1, 0, 0.5f, 0);
    expectNear(pixel(40, 10), {0, 127, 0}, 1, "no texture: the diffuse colour");
}

TEST_F(GlPixels, TweenedDeclarationBlendsTheTwoStreams) {
    lookFromOrigin();
    // 32 bytes: the position at 0, the normal at 12 and the texture coordinates at 24, the offsets
    // the declaration below uses.
    struct TweenVertex {
        float x, y, z, nx, ny, nz, u, v;
    };
    // The first triangle is left of the middle and the second right of it. Half way, the x of the
    // corners is (-1.6 + 1) / 2 = -0.3, (-1 + 1.6) / 2 = 0.3 and 0, so only the blended triangle
    // covers the middle pixel.
    const TweenVertex from[3] = {{-1.6f, -0.5f, 10, 0, 0, -1, 0, 0},
                                 {-1, -0.5f, 10, 0, 0, -1, 0, 0},
                                 {-1.3f, 0.5f, 10, 0, 0, -1, 0, 0}};
    const TweenVertex to[3] = {{1, -0.5f, 10, 0, 0, -1, 0, 0},
                               {1.6f, -0.5f, 10, 0, 0, -1, 0, 0},
                               {1.3f, 0.5f, 10, 0, 0, -1, 0, 0}};
    auto first = device->createVertexBuffer(sizeof from, 0, 0, Pool::Managed);
    auto second = device->createVertexBuffer(sizeof to, 0, 0, Pool::Managed);
    void* data = nullptr;
    ASSERT_TRUE(first->lock(0, 0, &data, 0));
    std::memcpy(data, from, sizeof from);
    first->unlock();
    ASSERT_TRUE(second->lock(0, 0, &data, 0));
    std::memcpy(data, to, sizeof to);
    second->unlock();
    // Each element gives stream, offset, type, usage and usage index. Index 1 marks the position
    // and normal to blend towards; they come from stream 1, while the texture coordinates come
    // from stream 0 alone.
    const VertexElement elements[] = {{0, 0, DeclType::Float3, DeclUsage::Position, 0},
                                      {0, 12, DeclType::Float3, DeclUsage::Normal, 0},
                                      {0, 24, DeclType::Float2, DeclUsage::TexCoord, 0},
                                      {1, 0, DeclType::Float3, DeclUsage::Position, 1},
                                      {1, 12, DeclType::Float3, DeclUsage::Normal, 1}};
    auto declaration = device->createVertexDeclaration(elements, 5);
    device->setVertexDeclaration(declaration.get());
    device->setStreamSource(0, first.get(), 0, sizeof(TweenVertex));
    device->setStreamSource(1, second.get(), 0, sizeof(TweenVertex));
    device->setRenderState(RenderState::VertexBlend, stateValue(VertexBlend::Tweening));
    device->setRenderState(RenderState::TweenFactor, floatState(0.5f));
    EXPECT_EQ(device->drawPrimitive(PrimitiveType::TriangleList, 0, 1), DeviceResult::Ok);
    // Neither the blend state nor the declaration and streams are touched by SetUp, and the
    // buffers die with this test, so all of it is put back here.
    device->setRenderState(RenderState::VertexBlend, stateValue(VertexBlend::Disable));
    device->setVertexDeclaration(nullptr);
    device->setStreamSource(0, nullptr, 0, 0);
    device->setStreamSource(1, nullptr, 0, 0);
    expectNear(pixel(kWidth / 2, kHeight / 2), {255, 255, 255}, 1,
               "half way between the two positions");
    // About the middle of the first triangle: (-0.5 - 0.5 + 0.5) / 3 is -0.17. A draw that ignored
    // the second stream would be white here.
    const float fromCentre[3] = {-1.3f, -0.17f, 10};
    float x, y;
    project(fromCentre, x, y);
    expectNear(pixel(static_cast<int>(x), static_cast<int>(y)), {0, 0, 0}, 0,
               "not at the first position");
}

TEST_F(GlPixels, DeclaredElementReachingPastItsVertexIsRefused) {
    lookFromOrigin();
    // Three vertices of 12 bytes, 36 in all. At offset 0 the last position takes bytes 24 to 35
    // and just fits.
    const float triangle[9] = {-1, -1, 10, 1, -1, 10, 0, 1, 10};
    auto vertices = device->createVertexBuffer(sizeof triangle, 0, 0, Pool::Managed);
    void* data = nullptr;
    ASSERT_TRUE(vertices->lock(0, 0, &data, 0));
    std::memcpy(data, triangle, sizeof triangle);
    vertices->unlock();
    struct Case {
        int offset;
        DeviceResult expected;
        const char* what;
    };
    // The last vertex's position would end 4 bytes past the buffer.
    const Case cases[] = {{0, DeviceResult::Ok, "the position fills the vertex"},
                          {4, DeviceResult::InvalidCall, "the position reaches past it"}};
    for (const Case& c : cases) {
        const VertexElement element{0, c.offset, DeclType::Float3, DeclUsage::Position, 0};
        auto declaration = device->createVertexDeclaration(&element, 1);
        device->setVertexDeclaration(declaration.get());
        device->setStreamSource(0, vertices.get(), 0, 12);
        EXPECT_EQ(device->drawPrimitive(PrimitiveType::TriangleList, 0, 1), c.expected) << c.what;
        // The declaration is destroyed at the end of each round, so it is unbound before that.
        device->setVertexDeclaration(nullptr);
    }
    device->setStreamSource(0, nullptr, 0, 0);
}

TEST_F(GlPixels, PointLightSitsInWorldSpaceUnderAMovedCamera) {
    renderer->setProjection();
    Matrix4 view;
    // World z = 5 is now 10 units from the eye but still 5 from the light at the world origin.
    // Were the light placed relative to the camera, the distance would be 10 and the result 1 / (1
    // + 0.2 * 10), a third of the light instead of half.
    view.translate(0, 0, 5); // the camera stands at world z = -5
    renderer->setView(view);
    renderer->setAmbient(0, 0, 0);
    renderer->setPointLight(3, 0, 0, 0, 1, 1, 1, 0.2f, 100);
    renderer->enableLight(3);
    renderer->setState(StateCategory::Lighting, StateSetting::On);
    // Five units from the light: 1 / (1 + 0.2 * 5) of the light (lit per
    // vertex, hence a small triangle).
    const PositionNormal facing[3] = {
        {-0.2f, -0.2f, 5, 0, 0, -1}, {0.2f, -0.2f, 5, 0, 0, -1}, {0, 0.2f, 5, 0, 0, -1}};
    device->setFvf(Fvf::Xyz | Fvf::Normal);
    device->drawPrimitiveUp(PrimitiveType::TriangleList, 1, facing, sizeof(PositionNormal));
    expectNear(pixel(kWidth / 2, kHeight / 2), {128, 128, 128}, 3, "half the light at five units");

    // A lit vertex colour is the diffuse colour of the material.
    renderer->clear();
    // The colour follows the normal because the vertex format fixes that order, whatever the order
    // of the flags.
    const struct {
        float x, y, z, nx, ny, nz;
        uint32_t colour;
    } coloured[3] = {{-0.2f, -0.2f, 5, 0, 0, -1, 0xFF00FF00},
                     {0.2f, -0.2f, 5, 0, 0, -1, 0xFF00FF00},
                     {0, 0.2f, 5, 0, 0, -1, 0xFF00FF00}};
    device->setFvf(Fvf::Xyz | Fvf::Normal | Fvf::Diffuse);
    device->drawPrimitiveUp(PrimitiveType::TriangleList, 1, coloured, sizeof coloured[0]);
    expectNear(pixel(kWidth / 2, kHeight / 2), {0, 128, 0}, 3,
               "the green vertex colour lit by half the light");
    // As with the other lit test, the light has to be switched off here because SetUp leaves
    // lights alone.
    renderer->disableLight(3);
    renderer->setState(StateCategory::Lighting, StateSetting::Off);
}

TEST_F(GlPixels, MipLevelsAreUploadedAndChosenWhenMinified) {
    auto t = device->createTexture(4, 4, 3, 0, PixelFormat::X8R8G8B8, Pool::Managed);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->levelCount(), 3);
    // One plain colour a level, so the colour read back tells which level was sampled.
    const uint32_t levelColours[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    for (int level = 0; level < 3; ++level) {
        LockedRect rect;
        ASSERT_TRUE(t->lock(level, rect));
        // The side halves with each level: 4, 2, 1.
        int side = t->levelDescription(level).width;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                std::memcpy(static_cast<uint8_t*>(rect.bits) + y * rect.pitch + 4 * x,
                            &levelColours[level], 4);
        t->unlock(level);
    }
    // Binds by hand because bind() leaves the mip filter alone. Point filtering between levels
    // picks a single level instead of mixing two.
    renderer->bindStageTexture(0, 1, t.get(), false, true);
    device->setSamplerState(0, SamplerState::MagFilter, stateValue(TextureFilter::Point));
    device->setSamplerState(0, SamplerState::MinFilter, stateValue(TextureFilter::Point));
    device->setSamplerState(0, SamplerState::MipFilter, stateValue(TextureFilter::Point));
    renderer->setState(StateCategory::Stage0, StateSetting::Stage0Textured);
    // The level follows from texels per pixel: 4 texels over 4 pixels is 1, level 0; over 2 pixels
    // it is 2, level 1; over 1 pixel it is 4, level 2.
    renderer->drawSprite(0, 0, 4, 4, 0, 0, 1, 1, 1, 1, 1);
    renderer->drawSprite(10, 0, 2, 2, 0, 0, 1, 1, 1, 1, 1);
    renderer->drawSprite(20, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1);
    expectNear(pixel(1, 1), {255, 0, 0}, 1, "full size: level 0");
    expectNear(pixel(10, 0), {0, 255, 0}, 1, "half size: level 1");
    expectNear(pixel(20, 0), {0, 0, 255}, 1, "quarter size: level 2");
    renderer->setState(StateCategory::Stage0, StateSetting::Stage0Untextured);
}
