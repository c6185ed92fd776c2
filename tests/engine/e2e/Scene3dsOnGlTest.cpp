// A small 3DS scene made with lib3ds, loaded and drawn through the renderer
// on real OpenGL and read back: the file's z-up axes must become the
// engine's, the mirrored normals must face the light, culling must keep the
// faces the file meant to be seen, and the material's texture must show.
#include "device/gl/GlDevice.h"
#include "engine/Renderer.h"
#include "engine/Scene3dsFixture.h"
#include "engine/StateSwitch.h"
#include "engine/scene/Scene.h"
#include "engine/texture/TextureManager.h"
#include "support/TempDir.h"

#include <lib3ds/material.h>

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 320, kHeight = 240;

struct Rgb {
    int r, g, b;
};

// A square in the file's x-z plane (y = 0) from (x0, z0) to (x1, z1), wound
// to face the file's +y (front) or -y.
void addSquare(Scene3dsFixture& fixture, const char* name, float x0, float z0, float x1, float z1,
               bool front, const char* material) {
    std::vector<Scene3dsFixture::Face> faces;
    if (front)
        faces = {{0, 3, 1}, {1, 3, 2}};
    else
        faces = {{0, 1, 3}, {1, 2, 3}};
    fixture.addMesh(name, {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}},
                    {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, faces, material);
}

class Scene3dsOnGl : public ::testing::Test {
  protected:
    void SetUp() override {
        renderer.fullScreen = false;
        ASSERT_EQ(renderer.createDevice(kWidth, kHeight, 2), 1) << "no GL window";
    }

    Rgb pixel(int x, int y) {
        std::vector<uint32_t> argb;
        int width = 0, height = 0;
        EXPECT_TRUE(device.readBackBuffer(argb, width, height));
        if (x < 0 || y < 0 || x >= width || y >= height)
            return {-1, -1, -1};
        uint32_t p = argb[static_cast<size_t>(y * width + x)];
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                static_cast<int>(p & 0xFF)};
    }

    // The pixel under the middle of an object's vertices, by the device's
    // own transforms.
    void middleOf(const SceneObject& object, int& x, int& y) {
        Vector3 sum;
        for (const MeshVertex& v : object.mesh.vertices)
            sum += v.position;
        Vector3 p = sum * (1.0f / static_cast<float>(object.mesh.vertexCount));
        Matrix4 all = device.transform(TransformType::World) *
                      device.transform(TransformType::View) *
                      device.transform(TransformType::Projection);
        float clip[4];
        for (int c = 0; c < 4; ++c)
            clip[c] = p.x * all.m[0][c] + p.y * all.m[1][c] + p.z * all.m[2][c] + all.m[3][c];
        x = static_cast<int>((clip[0] / clip[3] + 1) * kWidth / 2);
        y = static_cast<int>((1 - clip[1] / clip[3]) * kHeight / 2);
    }

    TempDir directory;
    GlDevice device;
    Renderer renderer{device};
    TextureManager textures{renderer};
};

} // namespace

TEST_F(Scene3dsOnGl, LitFrontFacesShowCulledBackFacesDoNot) {
    SDL_Surface* green = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 24, 0xFF, 0xFF00, 0xFF0000, 0);
    ASSERT_NE(green, nullptr);
    SDL_FillRect(green, nullptr, SDL_MapRGB(green->format, 0, 255, 0));
    SDL_SaveBMP(green, "green.bmp");
    SDL_FreeSurface(green);
    Scene3dsFixture fixture;
    Lib3dsMaterial* lit = fixture.addMaterial("lit", "green.bmp");
    lit->diffuse[0] = lit->diffuse[1] = lit->diffuse[2] = 1;
    Lib3dsMaterial* glow = fixture.addMaterial("glow", "");
    glow->self_illum = 1;
    glow->two_sided = 1;
    addSquare(fixture, "front", -1.6f, -0.5f, -0.6f, 0.5f, true, "lit");
    addSquare(fixture, "back", 0.6f, -0.5f, 1.6f, 0.5f, false, "lit");
    addSquare(fixture, "glow", -0.5f, 0.8f, 0.5f, 1.6f, false, "glow");
    ASSERT_TRUE(fixture.save("probe.3ds"));

    Scene scene(&renderer);
    ASSERT_EQ(scene.load("./", "probe.3ds", "./", SceneParts::Objects), 1);
    ASSERT_EQ(scene.objectCount(), 3);
    scene.finish();
    scene.world.translate(0, 0, 15);

    ASSERT_TRUE(renderer.beginFrame());
    renderer.clear();
    renderer.setState(StateCategory::Depth, StateSetting::On);
    renderer.setProjection();
    renderer.setView(Matrix4{});
    renderer.setAmbient(0, 0, 0);
    renderer.setPointLight(0, 0, 0, 0, 1, 1, 1, 0, 100);
    renderer.enableLight(0);
    scene.draw();
    renderer.endFrame();

    int x = 0, y = 0;
    middleOf(*scene.object(0), x, y);
    EXPECT_LT(x, kWidth / 2) << "the front square lies left";
    Rgb front = pixel(x, y);
    EXPECT_GT(front.g, 150) << "a textured front face lit by a light in front of it";
    EXPECT_LT(front.r, 60) << "in the texture's colour";
    EXPECT_LT(front.b, 60);

    middleOf(*scene.object(1), x, y);
    Rgb back = pixel(x, y);
    EXPECT_EQ(back.r + back.g + back.b, 0) << "a face turned away is culled";

    middleOf(*scene.object(2), x, y);
    Rgb glowing = pixel(x, y);
    EXPECT_EQ(glowing.r, 255)
        << "two-sided and self-illuminated: drawn, unlit, in its vertex colour";
    EXPECT_EQ(glowing.b, 255);
    renderer.present();
}
