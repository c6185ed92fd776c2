#include "GeneratedAssets.h"
#include "game/TableHeight.h"

#include "engine/scene/SceneImport.h"
#include "physics/RigidBody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

ImportedScene loadScene(const std::string& name) {
    std::vector<std::string> problems;
    ImportedScene scene;
    EXPECT_TRUE(importSceneFile(GeneratedAssets::path(writeScenes, name), SceneParts::Objects,
                                scene, problems))
        << name;
    EXPECT_TRUE(problems.empty()) << name << ": " << (problems.empty() ? "" : problems.front());
    return scene;
}

// Which die face a picture coordinate falls on: faces 1..6 fill the first
// two rows of a 3 x 3 grid. Scenes store v negated, so v + 1 is the row
// position counted from the top of the picture.
int faceAt(Vector2 uv) {
    int column = static_cast<int>(std::floor(uv.u * 3));
    int row = static_cast<int>(std::floor((uv.v + 1) * 3));
    return row * 3 + column + 1;
}

} // namespace

TEST(DiceScene, IsOneLitTexturedDieOfHalfExtentFiveThousandths) {
    ImportedScene scene = loadScene("dice.3ds");
    ASSERT_EQ(scene.objects.size(), 1u);
    const ImportedObject& die = *scene.objects[0];
    EXPECT_EQ(die.textureName, "die.png");
    EXPECT_TRUE(die.lit);
    Vector3 low{1, 1, 1}, high{-1, -1, -1};
    for (const MeshVertex& v : die.mesh.vertices) {
        low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y),
               std::min(low.z, v.position.z)};
        high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y),
                std::max(high.z, v.position.z)};
        // A convex body: every normal points away from the centre.
        EXPECT_GT(dot(v.normal, v.position), 0);
    }
    for (float extent : {-low.x, -low.y, -low.z, high.x, high.y, high.z})
        EXPECT_NEAR(extent, 0.005f, 1e-6f);
}

TEST(DiceScene, ShowsOnTopTheFaceTheComputerPlayerLaysIt) {
    ImportedScene scene = loadScene("dice.3ds");
    ASSERT_EQ(scene.objects.size(), 1u);
    // The orientation that lays each face up.
    const float angles[6][3] = {{0, 0, 0},  {-90, 0, 0}, {0, 0, -90},
                                {0, 0, 90}, {90, 0, 0},  {180, 0, 0}};
    const MeshData& die = scene.objects[0]->mesh;
    for (int face = 1; face <= 6; ++face) {
        SCOPED_TRACE(face);
        RigidBody body;
        body.setOrientationAngles(angles[face - 1][0], angles[face - 1][1], angles[face - 1][2]);
        Matrix4 rotation = body.rotationMatrix();
        // The triangles lying flat on top of the turned die.
        int onTop = 0;
        for (const MeshFace& f : die.faces) {
            Vector3 p[3];
            Vector2 uv{0, 0};
            for (int k = 0; k < 3; ++k) {
                p[k] = transformDirection(die.vertices[f.indices[k]].position, rotation);
                uv.u += die.vertices[f.indices[k]].uv[0].u / 3;
                uv.v += die.vertices[f.indices[k]].uv[0].v / 3;
            }
            if (std::min({p[0].y, p[1].y, p[2].y}) < 0.005f - 1e-6f)
                continue;
            ++onTop;
            EXPECT_EQ(faceAt(uv), face);
        }
        EXPECT_GE(onTop, 2);
    }
}

TEST(DecorScene, HasATableAndATrayWhoseFeltLiesUnderTheShadowPlane) {
    ImportedScene scene = loadScene("decor.3ds");
    ASSERT_EQ(scene.objects.size(), 3u);
    const ImportedObject &table = *scene.objects[0], &rim = *scene.objects[1],
                         &felt = *scene.objects[2];
    for (const ImportedObject* object : {&table, &rim, &felt}) {
        EXPECT_TRUE(object->lit) << object->name;
        EXPECT_TRUE(
            std::filesystem::exists(GeneratedAssets::path(writeScenes, object->textureName)))
            << object->name;
    }
    // The table fills the top view (0.4667 x 0.35, shifted right for the
    // score sheet) beyond the tray.
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    for (const MeshVertex& v : table.mesh.vertices) {
        EXPECT_LT(v.position.y, -0.01f);
        minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
        minZ = std::min(minZ, v.position.z), maxZ = std::max(maxZ, v.position.z);
    }
    EXPECT_LT(minX, -0.3f);
    EXPECT_GT(maxX, 0.5f);
    EXPECT_LT(minZ, -0.3f);
    EXPECT_GT(maxZ, 0.3f);

    // Inside the dice's wall (radius sqrt(0.009)) the tray is floor only,
    // just below the plane the dice shadows are drawn on; the floor reaches
    // beyond the wall and the rim rises around it.
    const float wall = std::sqrt(0.009f);
    float floorReach = 0, rimTop = -1;
    std::vector<MeshVertex> tray = felt.mesh.vertices;
    tray.insert(tray.end(), rim.mesh.vertices.begin(), rim.mesh.vertices.end());
    for (const MeshVertex& v : tray) {
        float radius = std::hypot(v.position.x, v.position.z);
        bool onFloor = v.position.y < 0 && v.position.y > -0.001f;
        if (radius <= wall) {
            EXPECT_TRUE(onFloor) << radius << " " << v.position.y;
        }
        if (onFloor)
            floorReach = std::max(floorReach, radius);
        rimTop = std::max(rimTop, v.position.y);
    }
    EXPECT_GT(floorReach, wall);
    EXPECT_GT(rimTop, 0.01f);
    for (const MeshVertex& v : felt.mesh.vertices)
        EXPECT_FLOAT_EQ(v.position.y, kFeltHeight) << "where the dice come to rest";
}

TEST(DecorScene, OnlyTheRimShinesAndItsRingHasNoLightingSeam) {
    ImportedScene scene = loadScene("decor.3ds");
    ASSERT_EQ(scene.objects.size(), 3u);
    const ImportedObject &rim = *scene.objects[1], &felt = *scene.objects[2];
    EXPECT_NE(rim.textureName, felt.textureName) << "a shared texture would share the material";
    EXPECT_GT(rim.specular[0], 0.5f);
    EXPECT_LT(felt.specular[0], 0.1f);
    // Vertices at one place share one normal, so the light runs on across
    // the place where the ring closes.
    const auto& vertices = rim.mesh.vertices;
    for (size_t i = 0; i < vertices.size(); ++i)
        for (size_t j = i + 1; j < vertices.size(); ++j)
            if ((vertices[i].position - vertices[j].position).length() < 1e-6f) {
                EXPECT_LT((vertices[i].normal - vertices[j].normal).length(), 1e-3f)
                    << i << " " << j;
            }
}

TEST(BackgroundScene, IsAnUnlitDomeSeenFromInside) {
    ImportedScene scene = loadScene("background.3ds");
    ASSERT_EQ(scene.objects.size(), 1u);
    const ImportedObject& sky = *scene.objects[0];
    EXPECT_FALSE(sky.lit);
    EXPECT_EQ(sky.textureName, "sky.png");
    for (const MeshVertex& v : sky.mesh.vertices) {
        EXPECT_NEAR(v.position.length(), 50, 0.01);
        // The seam's last copy of each pole point belongs to no triangle.
        if (v.normal.lengthSquared() > 0) {
            EXPECT_LT(dot(v.normal, v.position), 0);
        }
    }
}
