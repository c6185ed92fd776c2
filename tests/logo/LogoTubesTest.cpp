#include "logo/LogoTubes.h"
#include "logo/LogoOutline.h"

#include <gtest/gtest.h>

#include <set>

namespace {

const Vector3 kEnd{0, 0, -1};

TEST(LogoOutline, ReadsPolylinesUntilTheDoubleEndMark) {
    const Vector3 table[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, kEnd, {2, 0, 0},
                             {3, 0, 0}, kEnd,      kEnd,      {9, 9, 0}, kEnd};
    std::vector<LogoStroke> strokes = buildStrokes(table, static_cast<int>(std::size(table)));
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_TRUE(strokes[0].closed);
    EXPECT_EQ(strokes[0].points.size(), 4u);
    EXPECT_FALSE(strokes[1].closed);
}

TEST(LogoOutline, OurArtworkIsEightStrokesTheFirstClosedInsideTheFrame) {
    std::vector<LogoStroke> strokes = buildStrokes(kLogoOutline, kLogoOutlineSize);
    ASSERT_EQ(strokes.size(), 8u);
    for (size_t s = 0; s < strokes.size(); ++s) {
        EXPECT_EQ(strokes[s].closed, s == 0) << s;
        for (const Vector3& p : strokes[s].points) {
            EXPECT_LE(std::abs(p.x), 0.81f);
            EXPECT_LE(std::abs(p.y), 0.65f);
            EXPECT_EQ(p.z, 0);
        }
    }
}

// A straight open stroke: two rings of 8 and a cap of three rings and a tip
// at each end; every face turns away from the axis.
TEST(LogoTubes, OpenStrokeHasCapsAndOutwardFaces) {
    LogoStroke stroke;
    stroke.points = {{0, 0, 0}, {0.5f, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}};
    MeshData mesh = buildTubeMesh({stroke}, 8, 0.1f);
    // Rings at 0, 0.5 and 1 (the repeated point dropped), caps of 3 rings + tip.
    EXPECT_EQ(mesh.vertexCount, 3 * 8 + 2 * (3 * 8 + 1));
    EXPECT_EQ(mesh.faceCount, 2 * 16 + 2 * (8 + 3 * 16));
    float lowest = 1, highest = 0;
    for (const MeshFace& face : mesh.faces) {
        EXPECT_EQ(face.material, 0);
        Vector3 centre =
            (face.corners[0]->position + face.corners[1]->position + face.corners[2]->position) *
            (1.0f / 3);
        Vector3 axisPoint(std::clamp(centre.x, 0.0f, 1.0f), 0, 0);
        EXPECT_GT(dot(faceNormal(face.corners[0]->position, face.corners[1]->position,
                                 face.corners[2]->position),
                      centre - axisPoint),
                  0);
    }
    for (const MeshVertex& v : mesh.vertices) {
        lowest = std::min(lowest, v.position.x);
        highest = std::max(highest, v.position.x);
        EXPECT_LE(Vector3(0, v.position.y, v.position.z).length(), 0.1f + 1e-5f);
    }
    EXPECT_FLOAT_EQ(lowest, -0.1f);
    EXPECT_FLOAT_EQ(highest, 1.1f);
}

// Closed strokes are thinner (half the radius for the first, 0.7 for the
// next) and numbered 1, 2; open strokes 1 to 5 of the table are material 0,
// later ones 2.
TEST(LogoTubes, MaterialsAndRadiiFollowTheStrokeOrder) {
    LogoStroke square;
    square.points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
    square.closed = true;
    LogoStroke line;
    line.points = {{0, 3, 0}, {1, 3, 0}};
    std::vector<LogoStroke> strokes = {square, square, line, line, line, line, line};
    MeshData mesh = buildTubeMesh(strokes, 8, 0.1f);
    std::set<int> materials;
    for (const MeshFace& face : mesh.faces)
        materials.insert(face.material);
    EXPECT_EQ(materials, (std::set<int>{0, 1, 2}));
    // The first square: 4 rings, joined in a loop, radius 0.05.
    EXPECT_EQ(mesh.faces[0].material, 1);
    EXPECT_EQ(mesh.faces[4 * 16].material, 2);
    EXPECT_NEAR((mesh.vertices[0].position - Vector3(0, 0, 0)).length(), 0.05f, 1e-5f);
    EXPECT_NEAR((mesh.vertices[4 * 8].position - Vector3(0, 0, 0)).length(), 0.07f, 1e-5f);
    EXPECT_EQ(mesh.faces.back().material, 2);
    EXPECT_EQ(mesh.faces[8 * 16].material, 0);
}

} // namespace
