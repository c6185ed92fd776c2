/*
 * Drives a Scene through load, finish and draw and checks the outcome in the calls and resources
 * that a recording device keeps. Each test saves a small 3ds file, loads it by relative name, and
 * then reads the chosen vertex formats, the buffer bytes or the render states in force at each
 * draw. The order matters: changes to a loaded object must be made before finish(), which fills
 * the vertex buffers, and the call record is cleared just before draw() so that only drawing is
 * counted.
 */
#include "engine/scene/Scene.h"
#include "RendererFixture.h"
#include "engine/texture/TextureManager.h"

#include "Scene3dsFixture.h"
#include "support/TempDir.h"

#include "device/recording/RecordingResources.h"
#include <SDL.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Holds the scratch directory and the scene file shared by several tests. The order in which
// writeScene() adds its meshes is the order of object(0), object(1) and object(2), so the expected
// values below depend on it.
struct SceneDraw : RendererFixture {
    // Objects "plain" (no material), "shiny" (lit, one-sided) and "glow"
    // (self-illuminated, two-sided), none textured.
    void writeScene() {
        Scene3dsFixture fixture;
        fixture.addMaterial("shiny", "");
        Lib3dsMaterial* glow = fixture.addMaterial("glow", "");
        glow->self_illum = 1;
        glow->two_sided = 1;
        addProbeMesh(fixture, "plain");
        addProbeMesh(fixture, "shiny", "shiny");
        addProbeMesh(fixture, "glow", "glow");
        // A failed ASSERT returns from this helper only, not from the test that called it. The
        // caller's own ASSERT on load() is what stops a test without its file.
        ASSERT_TRUE(fixture.save("scene.3ds"));
    }

    TempDir directory;
};

TEST_F(SceneDraw, AnUnreadableFileLeavesTheSceneEmpty) {
    Scene scene(&renderer);
    EXPECT_EQ(scene.load("./", "none.3ds", "./", SceneParts::Objects), 0);
    EXPECT_EQ(scene.objectCount(), 0);
    EXPECT_EQ(scene.object(0), nullptr);
    // An empty scene must still accept finish() and draw(), so a caller can go on after a load
    // that returned 0.
    scene.finish();
    device.clearCalls();
    scene.draw();
    EXPECT_EQ(device.count(DeviceCall::DrawIndexedPrimitive), 0);
}

TEST_F(SceneDraw, FinishChoosesTheFormatFromTextureAndLighting) {
    writeScene();
    Scene scene(&renderer);
    ASSERT_EQ(scene.load("./", "scene.3ds", "./", SceneParts::Objects), 1);
    EXPECT_EQ(scene.path, "./scene.3ds");
    ASSERT_EQ(scene.objectCount(), 3);
    scene.finish();
    // Only "shiny" needs normals for lighting. The object without a material and the
    // self-illuminated one both carry their colour in the vertices.
    EXPECT_EQ(scene.object(0)->buffer->formatCode(), GeometryFormat::Coloured);
    EXPECT_EQ(scene.object(1)->buffer->formatCode(), GeometryFormat::Lit);
    EXPECT_EQ(scene.object(2)->buffer->formatCode(), GeometryFormat::Coloured);
    // The index one past the last object gives null rather than an out-of-range access.
    EXPECT_EQ(scene.object(3), nullptr);
}

TEST_F(SceneDraw, OnlyAnObjectAskingForItKeepsItsVertexAlphaInTheBuffer) {
    writeScene();
    // The scene is loaded afresh in each pass, since the flag and the colours have to be in place
    // before finish() writes the buffer.
    for (bool keep : {false, true}) {
        Scene scene(&renderer);
        ASSERT_EQ(scene.load("./", "scene.3ds", "./", SceneParts::Objects), 1);
        SceneObject& plain = *scene.object(0);
        plain.vertexAlpha = keep;
        for (MeshVertex& v : plain.mesh.vertices)
            v.colour[3] = 0.7f;
        scene.finish();
        ASSERT_EQ(plain.buffer->formatCode(), GeometryFormat::Coloured);
        // The cast reaches the recorded bytes. It throws if the buffer did not come from the
        // recording device, which fails the test.
        const auto& bytes =
            dynamic_cast<RecordedVertexBuffer&>(*plain.buffer->vertexBuffer()).bytes();
        uint32_t colour = 0;
        std::memcpy(&colour, &bytes[12], 4); // after the position
        // The top byte of the packed colour is alpha. With the flag, 0.7 * 255 = 178.5 is cut to
        // 178; without it the vertex alpha is ignored and 255 is written.
        EXPECT_EQ(colour >> 24, keep ? 178u : 255u) << keep;
    }
}

TEST_F(SceneDraw, EachObjectSetsItsTexturingCullingAndLighting) {
    writeScene();
    Scene scene(&renderer);
    ASSERT_EQ(scene.load("./", "scene.3ds", "./", SceneParts::Objects), 1);
    scene.finish();
    scene.world.translate(1, 2, 3);
    struct Expected {
        CullMode cull;
        uint32_t lighting;
    };
    const Expected expected[] = {
        {CullMode::Clockwise, 0}, {CullMode::Clockwise, 1}, {CullMode::None, 0}};
    device.clearCalls();
    scene.draw();
    // Row 3 of the matrix holds the translation, so m[3][1] is the y of (1, 2, 3). This shows that
    // draw() hands scene.world to the device.
    EXPECT_EQ(device.transform(TransformType::World).m[3][1], 2);
    ASSERT_EQ(device.count(DeviceCall::DrawIndexedPrimitive), 3);
    // Replay the record up to each draw and compare the states then.
    std::vector<RecordedCall> states;
    // Indexes expected[], which follows the object order plain, shiny, glow. It moves on only at a
    // draw call.
    int draw = 0;
    for (const RecordedCall& call : device.calls()) {
        // The list is not emptied between draws, because a device state stays in force until it is
        // set again. An object may therefore rely on a value set for an earlier one.
        if (call.call == DeviceCall::SetRenderState)
            states.push_back(call);
        if (call.call != DeviceCall::DrawIndexedPrimitive)
            continue;
        // 99 is no expected lighting value, so a draw reached before lighting was ever set fails
        // the comparison. The scan below runs from oldest to newest, so the last value set wins.
        uint32_t cull = 0, lighting = 99;
        for (const RecordedCall& state : states) {
            if (state.args[0] == int64_t(RenderState::CullMode))
                cull = static_cast<uint32_t>(state.args[1]);
            if (state.args[0] == int64_t(RenderState::Lighting))
                lighting = static_cast<uint32_t>(state.args[1]);
        }
        SCOPED_TRACE(draw);
        EXPECT_EQ(cull, stateValue(expected[draw].cull));
        EXPECT_EQ(lighting, expected[draw].lighting);
        ++draw;
    }
    EXPECT_EQ(renderer.currentTexture(0), Renderer::kNoTexture);
}

// A 4 x 4 picture of one colour, 24 bits per pixel.
void writeBmp(const char* path, uint8_t r, uint8_t g, uint8_t b) {
    // The masks put red in the lowest byte, then green, then blue. The alpha mask of 0 makes a
    // picture without alpha.
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 24, 0xFF, 0xFF00, 0xFF0000, 0);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, r, g, b));
    SDL_SaveBMP(surface, path);
    SDL_FreeSurface(surface);
}

// Two materials name the same file, so they share one slot and one material record, while a third
// names a file that does not exist.
TEST_F(SceneDraw, TexturesComeFromTheTextureDirectoryWithTheMaterialColours) {
    TextureManager textures(renderer);
    writeBmp("wood.bmp", 200, 100, 50);
    Scene3dsFixture fixture;
    Lib3dsMaterial* wood = fixture.addMaterial("wood", "wood.bmp");
    wood->diffuse[0] = 0.5f;
    wood->transparency = 0.25f;
    Lib3dsMaterial* neon = fixture.addMaterial("neon", "wood.bmp");
    neon->self_illum = 1;
    neon->diffuse[0] = 0.75f;
    neon->specular[1] = 0.05f; // matte
    fixture.addMaterial("lost", "missing.bmp");
    addProbeMesh(fixture, "table", "wood");
    addProbeMesh(fixture, "sign", "neon");
    addProbeMesh(fixture, "ghost", "lost");
    ASSERT_TRUE(fixture.save("scene.3ds"));

    Scene scene(&renderer);
    // Capturing starts just before load() and the text is compared whole, so a second message, or
    // one for wood.bmp, would fail the test.
    testing::internal::CaptureStderr();
    ASSERT_EQ(scene.load("./", "scene.3ds", "./", SceneParts::Objects), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Texture not found : ./missing.bmp\n");
    scene.finish();
    const SceneObject& table = *scene.object(0);
    const SceneObject& sign = *scene.object(1);
    const SceneObject& ghost = *scene.object(2);
    ASSERT_GE(table.textureSlot, 0);
    EXPECT_EQ(sign.textureSlot, table.textureSlot);
    // A missing picture does not fail the load. The object stays in the scene with slot -1 and is
    // still drawn as a lit, untextured one.
    EXPECT_EQ(ghost.textureSlot, -1);
    EXPECT_EQ(table.buffer->formatCode(), GeometryFormat::Lit);
    EXPECT_EQ(sign.buffer->formatCode(), GeometryFormat::ColouredTextured);
    EXPECT_EQ(ghost.buffer->formatCode(), GeometryFormat::Lit);
    // The shared record holds the colours of the last object naming it.
    TextureMaterial* record = textures.materialOf(table.textureSlot);
    // "neon" comes after "wood", so its diffuse red of 0.75 has replaced the 0.5 that "wood" wrote
    // to the record.
    EXPECT_NEAR(record->diffuse[0], 0.75f, 0.01f);
    EXPECT_NEAR(record->specular[1], 0.05f, 0.01f);

    device.clearCalls();
    scene.draw();
    std::vector<RecordedCall> bound = device.callsOf(DeviceCall::SetTexture);
    ASSERT_FALSE(bound.empty());
    // The first object drawn is textured, so the first bind is not null. The last call must clear
    // the stage, so that no texture stays bound after the scene.
    EXPECT_NE(bound.front().args[1], 0);
    EXPECT_EQ(bound.back().args[1], 0);
    EXPECT_EQ(device.count(DeviceCall::DrawIndexedPrimitive), 3);
}

TEST_F(SceneDraw, ReleaseEmptiesTheScene) {
    writeScene();
    Scene scene(&renderer);
    ASSERT_EQ(scene.load("./", "scene.3ds", "./", SceneParts::Objects), 1);
    scene.finish();
    // Drawing after release() is allowed and issues no draw calls, just as for a scene that never
    // loaded.
    scene.release();
    EXPECT_EQ(scene.objectCount(), 0);
    device.clearCalls();
    scene.draw();
    EXPECT_EQ(device.count(DeviceCall::DrawIndexedPrimitive), 0);
}

} // namespace
