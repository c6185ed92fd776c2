// Draws through effects on real OpenGL and reads the pixels back: a ps.1.4
// program translated to GLSL must give the colours of the CPU reference,
// and CPU-shaded vertices must land where their clip coordinates say.
#include "device/effect/Effect.h"
#include "device/effect/PixelShaderReference.h"
#include "device/effect/ShaderAssembler.h"
#include "device/gl/GlDevice.h"
#include "engine/Renderer.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {
// The window size is also the index stride of the read-back pixels: the tests look up y * kWidth +
// x and ignore the size readBackBuffer reports, so the window must be created at exactly this
// size.
constexpr int kWidth = 160, kHeight = 120;

// 2 x 2 texels, ARGB.
const uint32_t kTexels[4] = {0xFF20C040, 0x80E01090, 0x40406080, 0xFFF0F0F0};

// Point-samples kTexels with the top row first. For (0.75, 0.25) it takes index 1, 0x80E01090,
// which gives (224, 16, 144, 128) / 255. Coordinates outside 0..1 fall into the edge texel, as the
// Clamp addressing set in draw makes the GPU do.
ShaderVector texel(float u, float v) {
    int x = u < 0.5f ? 0 : 1, y = v < 0.5f ? 0 : 1;
    uint32_t p = kTexels[y * 2 + x];
    // The texel is packed ARGB, while shader registers hold red, green, blue, alpha, so alpha
    // moves from the top byte to the last component.
    return {{((p >> 16) & 0xFF) / 255.0f, ((p >> 8) & 0xFF) / 255.0f, (p & 0xFF) / 255.0f,
             (p >> 24) / 255.0f}};
}

// A screen-filling quad: clip position from the vertex, t0 = uv,
// t1 = uv * 0.5 + 0.25, colour from c4.
const char* const kVertexShader = "vs.1.1\ndcl_position v0\ndcl_texcoord0 v7\nmov oPos, v0\n"
                                  "mov oT0, v7\nmad oT1, v7, c5.x, c5.y\nmov oD0, c4\n";

// Packs many source and result modifiers, a co-issued pair and both phases into one program. The
// texld after phase is a dependent read: its coordinates are the t1 values that texcrd left in r1,
// so errors in t1 show up as a wrong texel.
const char* const kPixelShader = "ps.1.4\n"
                                 "def c0, 0.25, 0.5, 0.75, 1.0\n"
                                 "def c1, 0.2, 0.9, 0.6, 0.5\n"
                                 "texld r0, t0\n"
                                 "texcrd r1.rgb, t1\n"
                                 "mul_x2 r2, r0, c1\n"
                                 "add r3.rgb, r1, -c1_bias\n"
                                 "+mov r3.a, 1-r0.a\n"
                                 "dp3_sat r4, r0_bx2, c1_bx2\n"
                                 "phase\n"
                                 "texld r1, r1\n"
                                 "lrp r5, r1.r, r2, r3\n"
                                 "cnd r2, r0.g, r5, r4\n"
                                 "cmp_d2 r3, r3_bias, r1, c0\n"
                                 "mad_sat r0.rgb, r2, v0, r3\n"
                                 "+sub r0.a, r4.b, r1.a\n";

// An empty pixelShader leaves the PixelShader entry out, so the pass draws with the fixed texture
// stages. Constants 4 and 5 feed the vertex shader; expectReferenceColours repeats their values by
// hand for the colour and for t1, so the two must change together.
std::string effectText(const std::string& pixelShader) {
    return "TEXTURE tex;\nTECHNIQUE T\n{\nPASS P\n{\nTexture[0] = <tex>;\nTexture[1] = <tex>;\n"
           "CullMode = None;\nZEnable = False;\n"
           "VertexShaderConstant1[4] = { 0.8f, 0.6f, 0.4f, 1.0f };\n"
           "VertexShaderConstant1[5] = { 0.5f, 0.25f, 0.0f, 0.0f };\n"
           "VertexShader = decl { } asm {\n" +
           std::string(kVertexShader) + "};\n" +
           (pixelShader.empty() ? "" : "PixelShader = asm {\n" + pixelShader + "};\n") + "}\n}\n";
}

// Read as raw bytes under the layout of Fvf::Xyz | Fvf::Tex1, so the order must stay position
// first, then one pair of coordinates, with nothing between them.
struct QuadVertex {
    float x, y, z, u, v;
};

// The tests of the suite share one device, renderer and texture, because opening a GL window is
// costly. State set by one test is still there in the next, so draw sets the samplers, texture and
// technique afresh on each call.
class EffectPixels : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        device = new GlDevice;
        renderer = new Renderer(*device);
        renderer->fullScreen = false;
        ASSERT_EQ(renderer->createDevice(kWidth, kHeight, 2), 1) << "no GL window";
        // release() hands the texture over to the static pointer; TearDownTestSuite deletes it.
        texture = device->createTexture(2, 2, 1, 0, PixelFormat::A8R8G8B8, Pool::Managed).release();
        LockedRect rect;
        ASSERT_TRUE(texture->lock(0, rect));
        // Copies row by row, since the pitch of a locked texture may be larger than the 8 bytes
        // that two texels take.
        for (int y = 0; y < 2; ++y)
            std::memcpy(static_cast<uint8_t*>(rect.bits) + y * rect.pitch, kTexels + 2 * y, 8);
        texture->unlock(0);
    }
    // Deletes in the reverse order of creation: the texture came from the device and the renderer
    // was built on a reference to it, so the device goes last.
    static void TearDownTestSuite() {
        delete texture;
        delete renderer;
        delete device;
    }

    // Draws the quad through the effect and reads the back buffer.
    std::vector<uint32_t> draw(Effect& effect, const QuadVertex (&quad)[4]) {
        EXPECT_TRUE(renderer->beginFrame());
        renderer->clear();
        // Point filtering without mipmaps makes each sample exactly one texel, which is what
        // texel() computes. Linear filtering would blend neighbours and no longer match the
        // reference.
        for (int stage = 0; stage < 2; ++stage) {
            device->setSamplerState(stage, SamplerState::MinFilter,
                                    stateValue(TextureFilter::Point));
            device->setSamplerState(stage, SamplerState::MagFilter,
                                    stateValue(TextureFilter::Point));
            device->setSamplerState(stage, SamplerState::MipFilter,
                                    stateValue(TextureFilter::None));
            device->setSamplerState(stage, SamplerState::AddressU,
                                    stateValue(TextureAddress::Clamp));
            device->setSamplerState(stage, SamplerState::AddressV,
                                    stateValue(TextureAddress::Clamp));
        }
        effect.setTexture("tex", texture);
        effect.setTechnique(effect.findNextValidTechnique(-1, caps()));
        // Two triangles that share the diagonal from corner 0 to corner 2, so the quad's corners
        // must be given in order around its edge.
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        EffectVertices vertices{reinterpret_cast<const uint8_t*>(quad), 4,
                                fvfLayout(Fvf::Xyz | Fvf::Tex1)};
        for (int pass = 0, passes = effect.begin(*device); pass < passes; ++pass) {
            effect.pass(*device, pass);
            EXPECT_EQ(effect.drawIndexed(*device, vertices, indices, 6), DeviceResult::Ok);
        }
        effect.end(*device);
        std::vector<uint32_t> argb;
        int width = 0, height = 0;
        // Must come before present(): once the buffers are swapped, the contents of the back
        // buffer are no longer defined.
        EXPECT_TRUE(device->readBackBuffer(argb, width, height));
        renderer->endFrame();
        renderer->present();
        return argb;
    }

    static DeviceCaps caps() {
        DeviceCaps out;
        device->deviceCaps(0, DeviceType::Hardware, out);
        return out;
    }

    static GlDevice* device;
    static Renderer* renderer;
    static DeviceTexture* texture;
};

GlDevice* EffectPixels::device = nullptr;
Renderer* EffectPixels::renderer = nullptr;
DeviceTexture* EffectPixels::texture = nullptr;

// The corners run clockwise from the top left. Clip-space y points up while v grows downwards, so
// v = 0 sits at y = 1 and v follows the pixel rows, as the reference loop assumes.
const QuadVertex kScreen[4] = {
    {-1, 1, 0.5f, 0, 0}, {1, 1, 0.5f, 1, 0}, {1, -1, 0.5f, 1, 1}, {-1, -1, 0.5f, 0, 1}};

// Compares the drawn quad with the reference at pixel centres away from
// the texel edges (u or v near 0.5, and near 0.5 for the dependent read
// through t1).
void expectReferenceColours(const std::vector<uint32_t>& pixels) {
    // The ASSERT below leaves this helper only, not the test that called it, and it needs the void
    // return type.
    ShaderProgram program;
    std::string error;
    ASSERT_TRUE(assembleShader(kPixelShader, program, error)) << error;
    int compared = 0;
    for (int y = 4; y < kHeight; y += 9) {
        for (int x = 4; x < kWidth; x += 9) {
            float u = (x + 0.5f) / kWidth, v = (y + 0.5f) / kHeight;
            auto nearEdge = [](float c) {
                // The second condition comes to |c - 0.5| < 0.1, because t1 moves at half the
                // speed of uv. It is the wider of the two and decides which pixels are skipped.
                return std::fabs(c - 0.5f) < 0.05f || std::fabs(c * 0.5f + 0.25f - 0.5f) < 0.05f;
            };
            if (nearEdge(u) || nearEdge(v))
                continue;
            // Rebuilds by hand what the vertex shader hands to this pixel. The third component of
            // t1 is 0 * 0.5 + 0.25 = 0.25, and it matters because texcrd copies it into r1.b.
            PixelInputs inputs;
            inputs.texCoords[0] = {{u, v, 0, 1}};
            inputs.texCoords[1] = {{u * 0.5f + 0.25f, v * 0.5f + 0.25f, 0.25f, 0.25f}};
            inputs.colors[0] = {{0.8f, 0.6f, 0.4f, 1}};
            // The sampler ignores the stage number, since the effect binds the same texture to
            // both stages.
            ShaderVector want =
                runPixelShader(program, inputs, [](int, float s, float t) { return texel(s, t); });
            uint32_t got = pixels[static_cast<size_t>(y * kWidth + x)];
            const int channels[3] = {static_cast<int>((got >> 16) & 0xFF),
                                     static_cast<int>((got >> 8) & 0xFF),
                                     static_cast<int>(got & 0xFF)};
            // Alpha is not compared. The tolerance of 3 steps in 255 leaves room for GPU precision
            // and for rounding to 8 bits.
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(channels[c], std::lround(want[static_cast<size_t>(c)] * 255), 3)
                    << "pixel " << x << "," << y << " channel " << c;
            ++compared;
        }
    }
    // Guards against a loop that skips everything and so passes. The grid has 18 x 13 points; the
    // edge test drops 4 columns and 3 rows, which leaves 14 x 10 = 140.
    EXPECT_GT(compared, 100);
}

TEST_F(EffectPixels, GlslPixelShaderMatchesTheCpuReference) {
    ASSERT_GE(caps().pixelShaderVersion, shaderVersion(1, 4));
    std::string error;
    auto effect = Effect::create(effectText(kPixelShader), error);
    ASSERT_TRUE(effect) << error;
    expectReferenceColours(draw(*effect, kScreen));
}

// Re-opening the window may bring a new context: the translated program
// must be made again there, not used by its old name.
TEST_F(EffectPixels, PixelShaderSurvivesANewContext) {
    std::string error;
    auto effect = Effect::create(effectText(kPixelShader), error);
    ASSERT_TRUE(effect) << error;
    // The pixels of this draw are not needed. It makes the effect use its pixel shader in the
    // first context, so that the draw after the restart has something old to replace.
    draw(*effect, kScreen);
    // A restarted video system certainly gives a new GL context.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    // The shared texture is not filled again, so the second draw also needs its contents to have
    // come over into the new context.
    ASSERT_EQ(renderer->createDevice(kWidth, kHeight, 2), 1);
    expectReferenceColours(draw(*effect, kScreen));
}

// Without a pixel shader the stages draw: the default stage modulates the
// texture with the shaded colour, inside the left half the quad covers.
TEST_F(EffectPixels, ClipSpaceVerticesFillWhereTheirCoordinatesSay) {
    std::string error;
    auto effect = Effect::create(effectText(""), error);
    ASSERT_TRUE(effect) << error;
    // Clip x from -1 to 0 covers pixel columns 0 to 79. The probes below stay 3 columns off that
    // border, at 77 and 83, so that rasterisation rules at the edge don't matter.
    const QuadVertex halfLeft[4] = {
        {-1, 1, 0.5f, 0, 0}, {0, 1, 0.5f, 1, 0}, {0, -1, 0.5f, 1, 1}, {-1, -1, 0.5f, 0, 1}};
    std::vector<uint32_t> pixels = draw(*effect, halfLeft);
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * kWidth + x)] & 0xFFFFFF; };
    EXPECT_NE(at(10, 10), 0u);
    EXPECT_NE(at(kWidth / 2 - 3, kHeight - 5), 0u);
    EXPECT_EQ(at(kWidth / 2 + 3, 10), 0u);
    EXPECT_EQ(at(kWidth - 5, kHeight - 5), 0u);
    // Top-left texel 0x20C040 modulated by (0.8, 0.6, 0.4).
    uint32_t p = at(10, 10);
    // Pixel (10, 10) has u = 10.5 / 80 and v = 10.5 / 120, well inside the first texel. The
    // products are 32 * 0.8 = 25.6, 192 * 0.6 = 115.2 and 64 * 0.4 = 25.6.
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 0x20 * 0.8, 2);
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 0xC0 * 0.6, 2);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 0x40 * 0.4, 2);
}

} // namespace
