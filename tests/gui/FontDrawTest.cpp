/*
 * Draws texts through a renderer that records device calls, then checks what reached the device.
 * SetUp stores one text, asks for its page to be uploaded and clears the record, so a test counts
 * only its own draws. Screen text arrives as user-pointer sprites and world text as indexed quads,
 * which is why the two are counted and read back differently. Both kinds of drawing must leave
 * lighting on and blending off again.
 */
#include "engine/StateSwitch.h"
#include "gui/Font.h"

#include "GuiTestSupport.h"

#include <algorithm>
#include <cstring>

namespace {

struct FontDrawTest : ::testing::Test {
    void SetUp() override {
        // A failed assertion in SetUp keeps the test body from running, so the tests can rely on
        // an open font.
        ASSERT_EQ(font.attach(gpu.renderer), 1);
        ASSERT_EQ(font.open(kFontPath, 22), 1);
        // The text has no blue and the shadow has full blue, so a sprite's colour tells which of
        // the two it is.
        font.colour1[0] = 1, font.colour1[1] = 0, font.colour1[2] = 0;
        font.shadowColour[2] = 1;
        id = font.addTextUtf8("Jouer", kNoText);
        font.uploadPages(-1);
        // Clearing comes last so that calls made while preparing the font do not count in the
        // tests.
        gpu.device.clearCalls();
    }

    int draws(DeviceCall call) const { return gpu.device.count(call); }
    // The last sprite's first corner.
    SpriteVertex lastSprite() const {
        SpriteVertex v{};
        // Copies just the first vertex out of the batch, so a sprite must have been drawn before.
        std::memcpy(&v, gpu.device.lastUpVertices().data(), sizeof v);
        return v;
    }
    void expectStatesRestored() const {
        EXPECT_EQ(gpu.device.renderState(RenderState::Lighting), 1u);
        EXPECT_EQ(gpu.device.renderState(RenderState::AlphaBlendEnable), 0u);
    }

    RecordedRenderer gpu;
    Font font;
    int id = -1;
};

TEST_F(FontDrawTest, ScreenTextIsOneSpriteInColourOneCentredInItsBox) {
    const TextSlot slot = *font.slotOf(id);
    font.drawText2D(id, 100, 50, 300, 80, 1, 1);
    EXPECT_EQ(draws(DeviceCall::DrawPrimitiveUp), 1);
    const SpriteVertex v = lastSprite();
    // The centring uses whole pixels: a slot 61 wide in the box of 300 would start at 100 + 239 /
    // 2 = 219.
    EXPECT_FLOAT_EQ(v.x, static_cast<float>(100 + (300 - slot.width) / 2));
    EXPECT_FLOAT_EQ(v.y, static_cast<float>(50 + (80 - slot.height) / 2));
    // Alpha is the top byte, followed by red, green and blue: opaque red.
    EXPECT_EQ(v.color, 0xFFFF0000u);
    EXPECT_FLOAT_EQ(v.u, slot.x / 256.0f);
    EXPECT_FLOAT_EQ(v.v, slot.y / 256.0f) << "the top edge takes the slot's first row";
    EXPECT_EQ(gpu.device.renderState(RenderState::ZEnable), 1u) << "the z-buffer comes back on";
    expectStatesRestored();
}

TEST_F(FontDrawTest, TheShadowNeedsBothOffsetsAndIsDrawnFirst) {
    struct Case {
        int dx, dy, sprites;
    } cases[] = {{0, 0, 1}, {3, 0, 1}, {0, -3, 1}, {3, -2, 2}};
    for (const Case& c : cases) {
        font.shadowDx = c.dx;
        font.shadowDy = c.dy;
        gpu.device.clearCalls();
        // The zero flags leave the text at the given position instead of centring it, so x must be
        // exactly 10.
        font.drawText2D(id, 10, 20, 0, 0, 0, 0);
        EXPECT_EQ(draws(DeviceCall::DrawPrimitiveUp), c.sprites) << c.dx << ", " << c.dy;
        EXPECT_FLOAT_EQ(lastSprite().x, 10) << "the text comes last, unshifted";
        EXPECT_EQ(lastSprite().color, 0xFFFF0000u);

        gpu.device.clearCalls();
        font.drawText3D(id, 10, 20, 0, 0, 0, 0, 1, 0);
        EXPECT_EQ(draws(DeviceCall::DrawIndexedPrimitive), c.sprites) << c.dx << ", " << c.dy;
    }
}

// The pieces lie side by side: the second starts where the first, which
// runs to the page's right edge, ends.
TEST_F(FontDrawTest, AWideTextIsDrawnInPiecesSideBySide) {
    const int wide = font.addTextUtf8("Une phrase trop longue", kNoText);
    const int end = font.slotOf(wide)->x + font.slotOf(wide)->width;
    ASSERT_GT(end, 255) << "crosses the right edge once";
    ASSERT_LT(end, 512);
    // The first piece takes what is left of the page's width. With the slot at x 60 that is 196
    // pixels, and the second piece starts at 30 + 196 = 226.
    const int firstWidth = TextPage::kSize - font.slotOf(wide)->x;
    // The wide text was stored after SetUp asked for the upload, so the page is marked again
    // before it is drawn.
    font.uploadPages(-1);
    gpu.device.clearCalls();
    font.drawText2D(wide, 30, 0, 0, 0, 0, 0);
    EXPECT_EQ(draws(DeviceCall::DrawPrimitiveUp), 2);
    EXPECT_FLOAT_EQ(lastSprite().x, static_cast<float>(30 + firstWidth));
    font.drawText3D(wide, 30, 0, 0, 0, 0, 0, 1, 0);
    EXPECT_EQ(draws(DeviceCall::DrawIndexedPrimitive), 2);
    ASSERT_EQ(gpu.device.drawnVertices.size(), 2u);
    const float lefts[2] = {30, static_cast<float>(30 + firstWidth)};
    for (size_t piece = 0; piece < 2; ++piece) {
        // Starts above any x drawn here. Taking the smallest x finds the left edge whatever order
        // the quad's corners come in.
        float left = 1e9f;
        for (const DrawnVertex& vertex : gpu.device.drawnVertices[piece])
            left = std::min(left, vertex.x);
        EXPECT_FLOAT_EQ(left, lefts[piece]) << "piece " << piece;
    }
}

// A world label shades from colour 2 along its bottom edge to colour 1
// along its top (y up), at the font's alpha times the one asked for.
TEST_F(FontDrawTest, WorldTextShadesFromColourTwoAtTheBottomToColourOneAtTheTop) {
    font.colour2[0] = font.colour2[1] = 0; // colour 1 is red, colour 2 blue
    // The two alphas multiply to 0.25, and 0.25 * 255 = 63.75 is cut to 63, the 0x3F expected
    // below.
    font.alpha = 0.5f;
    const TextSlot slot = *font.slotOf(id);
    font.drawText3D(id, 10, 20, 0, 0, 0, 0, 0.5f, 3);
    ASSERT_EQ(gpu.device.drawnVertices.size(), 1u);
    const std::vector<DrawnVertex>& quad = gpu.device.drawnVertices[0];
    ASSERT_EQ(quad.size(), 4u);
    for (const DrawnVertex& vertex : quad) {
        // Comparing floats exactly works because the edges are small whole numbers.
        const bool top = vertex.y == static_cast<float>(20 + slot.height);
        EXPECT_TRUE(top || vertex.y == 20) << vertex.y;
        EXPECT_EQ(vertex.argb, top ? 0x3FFF0000u : 0x3F0000FFu) << (top ? "top" : "bottom");
    }
}

TEST_F(FontDrawTest, AnUnknownIdDrawsNothingButRestoresTheStates) {
    // Both states are first set to the opposite of what a draw leaves behind. Otherwise an early
    // return on the unknown id would pass unnoticed.
    gpu.renderer.setState(StateCategory::Lighting, StateSetting::Off);
    gpu.renderer.setState(StateCategory::Blending, StateSetting::BlendAlpha);
    gpu.device.clearCalls();
    font.drawText3D(id + 1000, 0, 0, 10, 10, 1, 1, 1, 0);
    font.drawText2D(id + 1000, 0, 0, 10, 10, 1, 1);
    EXPECT_EQ(draws(DeviceCall::DrawIndexedPrimitive) + draws(DeviceCall::DrawPrimitiveUp), 0);
    expectStatesRestored();
}

TEST_F(FontDrawTest, WorldTextBindsItsPageAndBlends) {
    font.drawText3D(id, -2000, -2000, 4000, 4000, 1, 1, 0.5f, 3);
    // The page's texture slot is read after the draw, because the texture is only created when the
    // page is drawn.
    EXPECT_EQ(gpu.renderer.currentTexture(0), font.pageOf(id)->textureSlot());
    EXPECT_EQ(draws(DeviceCall::DrawIndexedPrimitive), 1);
    expectStatesRestored();
}

} // namespace
