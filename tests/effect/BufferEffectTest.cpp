/*
 * Checks how an effect script attached to a geometry buffer is loaded, fed with parameters and
 * drawn. A test loads a script into the buffer, sets parameters by name and draws; the recording
 * device then tells which calls were made and which clip-space vertices came out. Clearing the
 * recorded calls just before a draw is what ties the counts to that draw. Other tests change the
 * device's capabilities or force a reset to see which technique stays usable. The last test stands
 * outside the fixture because it needs a process without a renderer.
 */
#include "device/recording/RecordingDevice.h"
#include "engine/Effect.h"
#include "engine/EngineLog.h"
#include "engine/Renderer.h"
#include "engine/geometry/GeometryBuffer.h"
#include "engine/geometry/GeometryDraw.h"
#include "engine/texture/TextureManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace {

// Two passes, so an effect draw is recorded twice. The position block uses WORLD alone; VIEWPROJ
// is declared but not used by any block, and the second pass sets nothing but the cull mode.
const char* const kScript = "[VERTEXFORMAT]\n\tXYZ NORMAL TEX0\n"
                            "[DEFINES]\n\tMATRIX WORLD;\n\tMATRIX VIEWPROJ;\n\tVECTOR color;\n"
                            "\tVECTOR size;\n\tTEXTURE tex;\n"
                            "[TECHNIQUE]\tAll cards\n"
                            "[PASS0]\n\t[POSITION]\n\t\toPos=iPos*4WORLD;\n"
                            "\t[DIFFUSE]\n\t\toDiffuse=color+size;\n"
                            "\t[MAPPING0]\n\t\toTexture0=iTexture0;\n"
                            "\t[RENDER_STATE]\n\t\tTexture[0]\ttex\n\t\tColorOp[0]\tModulate\n"
                            "[PASS1]\n\t[RENDER_STATE]\n\t\tCull\tCw\n"
                            "[END]\n\n";

// One technique that asks for pixel shaders.
const char* const kShaderScript = "[VERTEXFORMAT]\n\tXYZ NORMAL TEX0\n"
                                  "[DEFINES]\n\tMATRIX WORLD;\n"
                                  "[TECHNIQUE]\tSHADERS\n"
                                  "[PASS0]\n\t[POSITION]\n\t\toPos=iPos*4WORLD;\n"
                                  "\t[SHADER]\n\t\tOut=sample(0,Tex0);\n"
                                  "[END]\n\n";

// Gives each test a buffer with one triangle, (0, 0, 0), (1, 0, 0), (0, 1, 0), and no effect. Its
// corners are simple enough for the expected positions to be worked out by hand.
struct BufferEffectTest : ::testing::Test {
    void SetUp() override {
        ASSERT_EQ(renderer.createDevice(1024, 768, 1), 1);
        ASSERT_TRUE(buffer.create(3, 3));
        buffer.lockVertices();
        buffer.setPosition(0, 0, 0, 0);
        buffer.setPosition(1, 1, 0, 0);
        buffer.setPosition(2, 0, 1, 0);
        buffer.unlockVertices();
        buffer.lockIndices();
        buffer.setFace(0, 0, 1, 2);
        buffer.unlockIndices();
    }

    // Makes a 16 by 16 texture from the grey pixels and returns its slot number, which is what the
    // texture setters take.
    int texture() { return textures.createTexture(16, pixels.data(), 16, 0); }

    // The order of the members matters: each is built on one before it, and they are destroyed in
    // reverse, so the buffer and textures go before the renderer, and the renderer before the
    // device.
    RecordingDevice device;
    Renderer renderer{device};
    TextureManager textures{renderer};
    GeometryBuffer buffer{141, &renderer};
    std::vector<uint8_t> pixels = std::vector<uint8_t>(16 * 16 * 4, 0x40);
};

TEST_F(BufferEffectTest, LoadsOnceAndDrawsThroughEveryPass) {
    ASSERT_EQ(loadEffect(buffer, kScript), nullptr);
    EXPECT_TRUE(buffer.flags() & GeometryFlags::HasEffect);
    const Effect* first = buffer.effect->effect.get();
    // A null result means success. The text is no valid script, so this succeeds only because the
    // buffer already has an effect and the new text is not used; the unchanged pointer confirms
    // it.
    EXPECT_EQ(loadEffect(buffer, "not a script"), nullptr);
    EXPECT_EQ(buffer.effect->effect.get(), first);

    Matrix4 world;
    world.translate(0, 0, 2);
    renderer.setWorld(world);
    setWorldParam(buffer, "WORLD");
    // Three numbers are given and w is left at 0. Adding size gives 0.25 + 0.125 = 0.375, 0.5 +
    // 0.125 = 0.625, 0 + 0.125 = 0.125 and 0 for w.
    setVectorParam(buffer, "color", 0.25f, 0.5f, 0);
    setScalarParam(buffer, "size", 0.125f);
    uint32_t cullBefore = device.renderState(RenderState::CullMode);
    device.clearCalls();
    drawGeometry(renderer, buffer);
    // One clip-space draw a pass, and no indexed draw, which is what the fixed path would have
    // made.
    EXPECT_EQ(device.count(DeviceCall::DrawClipSpace), 2);
    EXPECT_EQ(device.count(DeviceCall::DrawIndexedPrimitive), 0);
    // Corner 1 is (1, 0, 0); the world matrix moves it by 2 along z.
    const ClipVertex& corner = device.lastClipVertices()[1];
    EXPECT_EQ((std::vector<float>(corner.position, corner.position + 4)),
              (std::vector<float>{1, 0, 2, 1}));
    // color + size: the scalar fills x, y and z, not w.
    EXPECT_EQ((std::vector<float>(corner.diffuse, corner.diffuse + 4)),
              (std::vector<float>{0.375f, 0.625f, 0.125f, 0}));
    // The second pass culled clockwise; the draw's end puts the cull back.
    std::vector<RecordedCall> culls = device.callsOf(DeviceCall::SetRenderState);
    EXPECT_NE(
        std::find(culls.begin(), culls.end(),
                  recorded(DeviceCall::SetRenderState, static_cast<int>(RenderState::CullMode),
                           stateValue(CullMode::Clockwise))),
        culls.end());
    EXPECT_EQ(device.renderState(RenderState::CullMode), cullBefore);
}

TEST_F(BufferEffectTest, ViewProjIsTheDevicesViewTimesProjection) {
    ASSERT_EQ(loadEffect(buffer, kScript), nullptr);
    Matrix4 view, projection;
    view.translate(1, 0, 0);
    projection.scale(2, 3, 4);
    device.setTransform(TransformType::View, view);
    device.setTransform(TransformType::Projection, projection);
    // Storing the product under WORLD is what makes it visible, since that is the matrix the
    // position block multiplies by. With the order reversed the corner would come out as (1, 3, 0)
    // instead of (2, 3, 0).
    setViewProjParam(buffer, "WORLD"); // drawn through the position block
    drawGeometry(renderer, buffer);
    const ClipVertex& corner = device.lastClipVertices()[2];
    // (0, 1, 0) + (1, 0, 0), scaled by (2, 3, 4).
    EXPECT_EQ((std::vector<float>(corner.position, corner.position + 4)),
              (std::vector<float>{2, 3, 0, 1}));
}

TEST_F(BufferEffectTest, SettersDoNothingWithoutAnEffect) {
    setVectorParam(buffer, "color", 1, 1, 1);
    setTextureParam(buffer, "tex", texture());
    EXPECT_EQ(buffer.effect, nullptr);
    device.clearCalls();
    drawGeometry(renderer, buffer);
    // With no effect the draw takes the fixed path: a single indexed draw.
    EXPECT_EQ(device.count(DeviceCall::DrawIndexedPrimitive), 1);
    EXPECT_EQ(device.count(DeviceCall::DrawClipSpace), 0);
}

// Texture parameters hold their slot until the next draw and no longer:
// set every frame, they do not pile up; released meanwhile, they are not
// drawn from.
TEST_F(BufferEffectTest, TextureReferencesLastUntilTheDraw) {
    ASSERT_EQ(loadEffect(buffer, kScript), nullptr);
    int own = texture();
    int other = texture();
    textures.bindTexture(own);
    // Several rounds show that the list of held textures is back to one entry each time instead of
    // growing.
    for (int frame = 0; frame < 3; ++frame) {
        setTextureParam(buffer, "tex", other);
        EXPECT_EQ(buffer.effect->textures.size(), 1u);
        // Setting the parameter must not disturb what is bound: the renderer and the device both
        // still have the texture chosen before.
        EXPECT_EQ(renderer.currentTexture(0), own);
        EXPECT_EQ(device.texture(0), textures.texture(own)->deviceTexture.get());
        drawGeometry(renderer, buffer);
        EXPECT_TRUE(buffer.effect->textures.empty());
        EXPECT_EQ(buffer.effect->effect->texture("tex"), nullptr);
    }
    setTextureParam(buffer, "tex", other);
    // Released between the setter and the draw, the case in which a kept pointer would be stale.
    textures.releaseTexture(other);
    device.clearCalls();
    drawGeometry(renderer, buffer);
    // The pass bound nothing for the released slot; the end rebinds the
    // renderer's own texture.
    std::vector<RecordedCall> bound = device.callsOf(DeviceCall::SetTexture);
    // Guards the subtraction below, which would wrap around on an unsigned size smaller than 2.
    ASSERT_GE(bound.size(), 2u);
    EXPECT_EQ(bound[bound.size() - 2], recorded(DeviceCall::SetTexture, 0, 0));
    EXPECT_EQ(device.texture(0), textures.texture(own)->deviceTexture.get());
}

TEST_F(BufferEffectTest, FailuresGiveTheirMessageAndLeaveTheFixedPath) {
    TempDir directory;
    restartEngineLog();
    setEngineLogEnabled(true);
    // The script is read without complaint and fails when the effect is created, as the log lines
    // checked below show.
    EXPECT_STREQ(loadEffect(buffer, "[DEFINES]\n\tMATRIX m;\n[TECHNIQUE]\n[PASS0]\n\t[POSITION]\n"
                                    "\t\toPos=tgt(iPos);\n[END]\n\n"),
                 "ERROR Create Effect");
    setEngineLogEnabled(false);
    EXPECT_FALSE(buffer.flags() & GeometryFlags::HasEffect);
    std::ifstream log("lib3d_log.txt");
    std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("READ SHADER\nREAD SHADER OK\nD3DXCE\n"), std::string::npos) << all;

    RecordingDevice plainDevice;
    // Has to be set before a technique is looked for. The other device keeps its own capabilities,
    // so the same script gives opposite results on the two.
    plainDevice.setup.caps.pixelShaderVersion = 0;
    Renderer plain(plainDevice);
    ASSERT_EQ(plain.createDevice(1024, 768, 1), 1);
    GeometryBuffer plainBuffer(141, &plain);
    ASSERT_TRUE(plainBuffer.create(3, 3));
    EXPECT_STREQ(loadEffect(plainBuffer, kShaderScript), "ERROR find technique");
    // The same buffer failed to load above, so this also shows that a failure does not block a
    // later load.
    EXPECT_EQ(loadEffect(buffer, kShaderScript), nullptr) << "the first device has pixel shaders";
}

// The effect's text names no pixel shader requirement; the device's own
// capabilities still refuse its pixel shader.
TEST_F(BufferEffectTest, TechniquesAreCheckedAgainstTheDevice) {
    std::string script = kShaderScript;
    // Puts a neutral name in place of the 7 letters of SHADERS, while the pass keeps its shader
    // block.
    script.replace(script.find("SHADERS"), 7, "All cards");
    // Changed after SetUp created the device, so the load has to look at the capabilities as they
    // are now.
    device.setup.caps.pixelShaderVersion = 0;
    EXPECT_STREQ(loadEffect(buffer, script), "ERROR find technique");
}

TEST_F(BufferEffectTest, AResetSelectsTheFirstValidTechniqueAgain) {
    ASSERT_EQ(loadEffect(buffer, kScript), nullptr);
    Effect& effect = *buffer.effect->effect;
    effect.setTechnique(0);
    ASSERT_EQ(effect.techniqueCount(), 1);
    // Without vertex shaders no technique is valid after the reset, which shows as index -1. The
    // frame that performs the reset is refused, hence the false from beginFrame.
    device.setup.caps.vertexShaderVersion = 0;
    device.setup.cooperativeLevel = DeviceResult::DeviceNotReset;
    EXPECT_FALSE(renderer.beginFrame());
    EXPECT_EQ(effect.technique(), -1);
    device.setup.caps.vertexShaderVersion = shaderVersion(1, 1);
    // Asks for a second reset, now with the capability back. The effect object is the same
    // throughout; only its chosen technique changes.
    device.setup.cooperativeLevel = DeviceResult::DeviceNotReset;
    EXPECT_FALSE(renderer.beginFrame());
    EXPECT_EQ(effect.technique(), 0);
}

TEST_F(BufferEffectTest, ReleaseDropsTheEffect) {
    ASSERT_EQ(loadEffect(buffer, kScript), nullptr);
    buffer.release();
    EXPECT_EQ(buffer.effect, nullptr);
    EXPECT_FALSE(buffer.flags() & GeometryFlags::HasEffect);
}

// The public draw counts are held to what the buffer was created with: raised
// past it, the effect would shade and index vertices the buffer lacks.
TEST_F(BufferEffectTest, EffectDrawsHoldTheDrawCountsToTheCreatedSizes) {
    ASSERT_EQ(loadEffect(buffer, kScript), nullptr);
    struct Case {
        int vertices, indices;           // the draw counts set
        int drawnVertices, drawnIndices; // -1: nothing drawn
    };
    // Counts above the created 3 are cut to 3, also 70000, which does not fit in 16 bits. No
    // indices or negative counts give no draw at all.
    const Case cases[] = {{3, 3, 3, 3},         {1000, 3, 3, 3}, {3, 3000, 3, 3},
                          {70000, 70000, 3, 3}, {3, 0, -1, -1},  {-5, -5, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.vertices) + " " + std::to_string(c.indices));
        buffer.drawVertexCount = c.vertices;
        buffer.drawIndexCount = c.indices;
        setWorldParam(buffer, "WORLD"); // the identity: a triangle that covers pixels
        device.clearCalls();
        // Called directly rather than through drawGeometry, so the limit is shown to hold in the
        // effect path itself.
        drawThroughEffect(renderer, buffer);
        const std::vector<RecordedCall> draws = device.callsOf(DeviceCall::DrawClipSpace);
        if (c.drawnVertices < 0) {
            EXPECT_TRUE(draws.empty());
            continue;
        }
        ASSERT_EQ(draws.size(), 2u) << "one draw a pass";
        for (const RecordedCall& draw : draws)
            EXPECT_EQ(draw, recorded(DeviceCall::DrawClipSpace, c.drawnVertices, c.drawnIndices));
    }
}

// A buffer made before any renderer has none; its setters do nothing.
TEST(BufferEffectWithoutRendererTest, SettersDoNothing) {
    // A buffer made without a renderer argument would take the first one alive, so this must hold
    // before the buffer is built.
    ASSERT_EQ(firstRenderer(), nullptr);
    GeometryBuffer lonely{141};
    ASSERT_EQ(lonely.renderer(), nullptr);
    setTextureParam(lonely, "tex", 0);
    setViewProjParam(lonely, "WORLD");
    setWorldParam(lonely, "WORLD");
    setVectorParam(lonely, "color", 1, 1, 1);
    setScalarParam(lonely, "size", 1);
    EXPECT_EQ(lonely.effect, nullptr);
}

} // namespace
