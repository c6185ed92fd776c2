#include "device/recording/RecordingDevice.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"

#include "Scene3dsFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

struct SceneDraw : ::testing::Test {
    void SetUp() override { ASSERT_EQ(renderer.createDevice(1024, 768, 1), 1); }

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
        ASSERT_TRUE(fixture.save("scene.3ds"));
    }

    TempDir directory;
    RecordingDevice device;
    Renderer renderer{device};
};

TEST_F(SceneDraw, AnUnreadableFileLeavesTheSceneEmpty) {
    Scene scene(&renderer);
    EXPECT_EQ(scene.load("./", "none.3ds", "./", SceneParts::Objects), 0);
    EXPECT_EQ(scene.objectCount(), 0);
    EXPECT_EQ(scene.object(0), nullptr);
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
    EXPECT_EQ(scene.object(0)->buffer->formatCode(), 2);
    EXPECT_EQ(scene.object(1)->buffer->formatCode(), 5);
    EXPECT_EQ(scene.object(2)->buffer->formatCode(), 2);
    EXPECT_EQ(scene.object(3), nullptr);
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
    const Expected expected[] = {{CullMode::Clockwise, 0}, {CullMode::Clockwise, 1}, {CullMode::None, 0}};
    device.clearCalls();
    scene.draw();
    EXPECT_EQ(device.transform(TransformType::World).m[3][1], 2);
    ASSERT_EQ(device.count(DeviceCall::DrawIndexedPrimitive), 3);
    // Replay the record up to each draw and compare the states then.
    std::vector<RecordedCall> states;
    int draw = 0;
    for (const RecordedCall& call : device.calls()) {
        if (call.call == DeviceCall::SetRenderState)
            states.push_back(call);
        if (call.call != DeviceCall::DrawIndexedPrimitive)
            continue;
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

TEST_F(SceneDraw, ReleaseEmptiesTheScene) {
    writeScene();
    Scene scene(&renderer);
    ASSERT_EQ(scene.load("./", "scene.3ds", "./", SceneParts::Objects), 1);
    scene.finish();
    scene.release();
    EXPECT_EQ(scene.objectCount(), 0);
    device.clearCalls();
    scene.draw();
    EXPECT_EQ(device.count(DeviceCall::DrawIndexedPrimitive), 0);
}

} // namespace
