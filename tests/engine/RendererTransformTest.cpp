/*
 * Checks the matrices, sprite vertices and lights that the renderer hands to the device, against
 * numbers worked out by hand or by a second calculation in the test. The renderer is 1024 x 768,
 * and its call record is cleared after creation so that calls can be counted. Since setProjection
 * resets world and view, a test that needs both a projection and a view sets the projection first.
 */
#include "RendererFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {
struct CreatedRenderer : RendererFixture {
    void SetUp() override {
        RendererFixture::SetUp();
        device.clearCalls();
    }
};
} // namespace

TEST_F(CreatedRenderer, ViewReachesTheDeviceWithItsYColumnNegated) {
    renderer.setView(Matrix4{});
    // Negation may turn a zero into -0, which still compares equal to 0.
    Matrix4 deviceView = device.transform(TransformType::View);
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(deviceView.m[row][1], row == 1 ? -1 : 0);
    EXPECT_EQ(renderer.view().m[1][1], 1) << "kept without the negation";

    Matrix4 view;
    view.rotateEuler(10, 20, 30);
    view.translate(1, 2, 3);
    renderer.setView(view);
    deviceView = device.transform(TransformType::View);
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(deviceView.m[row][0], view.m[row][0]);
        EXPECT_EQ(deviceView.m[row][1], -view.m[row][1]);
        EXPECT_EQ(deviceView.m[row][2], view.m[row][2]);
    }
}

TEST_F(CreatedRenderer, ProjectionFromFocalLengthResetsWorldAndView) {
    Matrix4 moved;
    moved.translate(5, 5, 5);
    renderer.setWorld(moved);
    renderer.setView(moved);
    renderer.focal = 384;
    renderer.aspectFactor = 1.5f;
    renderer.setProjection();
    // Half the height over the focal length is 384 / 384 = 1, whose arctangent is 45 degrees, so
    // the field of view is 90. The aspect ratio comes to 1024 * 1.5 / 768 = 2.
    float fov = 2 * std::atan(768.0f / 768.0f);
    Matrix4 expected = perspectiveFovLH(fov, 1024 * 1.5f / 768, 0.1f, 3000);
    Matrix4 projection = device.transform(TransformType::Projection);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_FLOAT_EQ(projection.m[i][j], expected.m[i][j]);
    // Row 3 holds the translation, which was 5 before setProjection.
    EXPECT_EQ(device.transform(TransformType::World).m[3][0], 0);
    EXPECT_EQ(device.transform(TransformType::View).m[3][0], 0);
    EXPECT_EQ(renderer.world().m[3][0], 0);
}

TEST_F(CreatedRenderer, UnprojectedPointLiesUnderThePixel) {
    renderer.setProjection();
    Matrix4 view;
    view.rotateEuler(-30, 15, 0);
    view.translate(2, -1, 40);
    renderer.setView(view);
    // Built from what reached the device, so the negated y column is included. Points are row
    // vectors, so the view stands before the projection.
    Matrix4 viewProjection =
        device.transform(TransformType::View) * device.transform(TransformType::Projection);
    const float pixels[][2] = {{0, 0}, {512, 384}, {1000, 20}, {100, 700}};
    for (const auto& pixel : pixels) {
        Vector3 world = renderer.unproject(pixel[0], pixel[1]);
        float clip[4];
        for (int c = 0; c < 4; ++c)
            clip[c] = world.x * viewProjection.m[0][c] + world.y * viewProjection.m[1][c] +
                      world.z * viewProjection.m[2][c] + viewProjection.m[3][c];
        // From clip space to pixels: -1..1 across becomes 0..1024, while y is flipped, so that 1
        // is the top edge at 0 and -1 the bottom at 768.
        float screenX = (clip[0] / clip[3] + 1) * 512;
        float screenY = (1 - clip[1] / clip[3]) * 384;
        EXPECT_NEAR(screenX, pixel[0], 0.05f);
        EXPECT_NEAR(screenY, pixel[1], 0.05f);
    }
    // The loop accepts any depth along the ray through the pixel. This pins it: under an identity
    // view the centre pixel gives z = 1.
    renderer.setView(Matrix4{});
    Vector3 centre = renderer.unproject(512, 384);
    EXPECT_FLOAT_EQ(centre.x, 0);
    EXPECT_FLOAT_EQ(centre.z, 1);
}

TEST_F(CreatedRenderer, SpriteIsAPreTransformedFanInPixels) {
    renderer.nearPlane = 1;
    renderer.farPlane = 99;
    renderer.drawSpriteRGBA(10, 20, 30, 40, 0.25f, 0.5f, 0.75f, 1, 1, 0.5f, 0, 0.25f);
    EXPECT_EQ(device.currentFvf(), 0x144u);
    EXPECT_EQ(
        device.callsOf(DeviceCall::DrawPrimitiveUp).at(0),
        recorded(DeviceCall::DrawPrimitiveUp, static_cast<int>(PrimitiveType::TriangleFan), 2, 28));
    ASSERT_EQ(device.lastUpVertices().size(), 4 * sizeof(SpriteVertex));
    SpriteVertex v[4];
    std::memcpy(v, device.lastUpVertices().data(), sizeof v);
    // Right and bottom are 10 + 30 = 40 and 20 + 40 = 60. The corners run round the rectangle, as
    // a fan needs.
    const float corners[4][4] = {
        {10, 20, 0.25f, 0.5f}, {40, 20, 0.75f, 0.5f}, {40, 60, 0.75f, 1}, {10, 60, 0.25f, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].x, corners[i][0]) << i;
        EXPECT_EQ(v[i].y, corners[i][1]) << i;
        EXPECT_EQ(v[i].u, corners[i][2]) << i;
        EXPECT_EQ(v[i].v, corners[i][3]) << i;
        EXPECT_FLOAT_EQ(v[i].z, 0.01f);
        EXPECT_FLOAT_EQ(v[i].rhw, 0.02f);
        // Packed as ARGB with fractions cut off: alpha 0.25 * 255 = 63.75 gives 3F, green 127.5
        // gives 7F.
        EXPECT_EQ(v[i].color, 0x3FFF7F00u);
    }
    renderer.drawSprite(0, 0, 1, 1, 0, 0, 1, 1, 2, -1, 0.5f);
    std::memcpy(v, device.lastUpVertices().data(), sizeof v);
    EXPECT_EQ(v[0].color, 0xFFFF007Fu) << "opaque, channels clamped to 0..1";
}

TEST_F(CreatedRenderer, LightsAndAmbient) {
    // (3, 0, 4) has length 5, so the stored direction is (0.6, 0, 0.8).
    renderer.setDirectionalLight(7, 3, 0, 4, 0.5f, 0.5f, 0.5f);
    const Light& light = device.light(7);
    EXPECT_EQ(light.type, LightType::Directional);
    EXPECT_FLOAT_EQ(light.direction.x, 0.6f);
    EXPECT_FLOAT_EQ(light.direction.z, 0.8f);
    EXPECT_FLOAT_EQ(light.specular.r, 1);
    EXPECT_FLOAT_EQ(light.ambient.r, 0);
    renderer.setPointLight(8, 1, 2, 3, 1, 1, 1, 0.5f, 20);
    EXPECT_FLOAT_EQ(device.light(8).attenuation0, 1);
    EXPECT_FLOAT_EQ(device.light(8).attenuation2, 0);

    // One index past the table and, next, one before it. The two SetLight calls counted below are
    // those for slots 7 and 8.
    renderer.enableLight(Renderer::kLightSlots);
    renderer.setPointLight(-1, 0, 0, 0, 1, 1, 1, 0, 1);
    EXPECT_EQ(device.count(DeviceCall::EnableLight), 0) << "slots outside the table are ignored";
    EXPECT_EQ(device.count(DeviceCall::SetLight), 2);

    renderer.setAmbient(1, 0.5f, 0);
    EXPECT_EQ(device.renderState(RenderState::Ambient), 0xFFFF7F00u);
}
