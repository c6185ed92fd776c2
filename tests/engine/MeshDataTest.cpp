/*
 * Checks the geometry of MeshData: face and vertex normals, transforms, copying, splitting by
 * material, and segment tests against faces and the bounding box. Most tests start from
 * unitSquare, a two-triangle mesh with linked faces and computed normals, and change one aspect of
 * it. Segment tests against faces call transformMesh first, because those hits are found at the
 * transformed positions; the box tests use the mesh as built. Vectors are compared through
 * expectNear, which allows for rounding.
 */
#include "engine/scene/MeshData.h"

#include <gtest/gtest.h>

namespace {

// A failure is reported at these lines rather than at the caller, which is why the table-driven
// tests set SCOPED_TRACE to name the case.
void expectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Two triangles forming the unit square in the z = 0 plane, face 0 of
// material 0 and face 1 of material 2; both face -z.
MeshData unitSquare(float size = 1) {
    MeshData mesh;
    mesh.allocate(4, 2);
    mesh.vertices[0].position = {0, 0, 0};
    mesh.vertices[1].position = {size, 0, 0};
    mesh.vertices[2].position = {size, size, 0};
    mesh.vertices[3].position = {0, size, 0};
    mesh.setQuad(0, 0, 1, 2, 3);
    mesh.faces[1].material = 2;
    mesh.linkFaces();
    // Passing -1 computes normals for all materials, which this mesh needs because its faces use 0
    // and 2.
    mesh.computeNormals(-1);
    return mesh;
}

TEST(MeshDataTest, FaceNormalFollowsTheEngineWindingAndSurvivesSmallOrThinFaces) {
    struct Case {
        const char* name;
        Vector3 p, q, r, expected;
    };
    // Corners running counter-clockwise as seen from +z give a normal towards -z. The die-sized
    // face has an edge product of only 0.0001 and must still give a unit normal, while faces
    // without area give the zero vector instead of dividing by a zero length.
    const Case cases[] = {
        {"unit", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        {"die sized", {0, 0, 0}, {0.01f, 0, 0}, {0, 0.01f, 0}, {0, 0, -1}},
        {"thin at first corner", {0, 0, 0}, {1000, 0, 0}, {1000, 0.5f, 0}, {0, 0, -1}},
        {"collinear", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 0}},
        {"two corners equal", {1, 1, 1}, {1, 1, 1}, {0, 1, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(faceNormal(c.p, c.q, c.r), c.expected);
    }
}

TEST(MeshDataTest, VertexNormalsAreTheMeanOfTheirFacesAndMaterialsKeepOthers) {
    MeshData mesh;
    mesh.allocate(4, 2);
    // A fold along the x axis: one face in z = 0, one in y = 0.
    mesh.vertices[0].position = {0, 0, 0};
    mesh.vertices[1].position = {1, 0, 0};
    mesh.vertices[2].position = {0, 1, 0};
    mesh.vertices[3].position = {0, 0, 1};
    int faces[2][3] = {{0, 1, 2}, {0, 3, 1}};
    for (int f = 0; f < 2; ++f)
        for (int k = 0; k < 3; ++k)
            mesh.faces[f].indices[k] = faces[f][k];
    mesh.faces[1].material = 1;
    mesh.linkFaces();
    mesh.computeNormals(-1);
    expectNear(mesh.faces[1].normal, {0, -1, 0});
    // The mean of (0, 0, -1) and (0, -1, 0) is (0, -0.5, -0.5), which becomes (0, -h, -h) at unit
    // length. Vertices 0 and 1 lie on the fold and share both faces.
    float h = std::sqrt(0.5f);
    expectNear(mesh.vertices[0].normal, {0, -h, -h});
    expectNear(mesh.vertices[2].normal, {0, 0, -1});

    // A marker value: vertex 2 belongs only to the material 0 face, so recomputing material 1 must
    // leave it alone. Vertex 0 then takes its normal from face 1 only, not from both.
    mesh.vertices[2].normal = {7, 7, 7};
    mesh.computeNormals(1);
    expectNear(mesh.vertices[0].normal, {0, -1, 0});
    expectNear(mesh.vertices[2].normal, {7, 7, 7});
}

TEST(MeshDataTest, TransformOwnRotatesThenMovesAndTurnsNormals) {
    MeshData mesh = unitSquare();
    mesh.angles = {90, 0, 0};
    mesh.position = {10, 0, 0};
    mesh.transformOwn();
    // rotateEuler (90, 0, 0) maps (x, y, z) to (x, z, -y).
    expectNear(mesh.vertices[2].transformedPosition, {11, 0, -1});
    // Normals turn with the angles but ignore the position: (0, 0, -1) becomes (0, -1, 0), without
    // the 10 added to x.
    expectNear(mesh.faces[0].transformedNormal, {0, -1, 0});
    expectNear(mesh.vertices[0].transformedNormal, {0, -1, 0});
    // The source position is untouched, so repeated transforms start from the same data and don't
    // accumulate.
    expectNear(mesh.vertices[2].position, {1, 1, 0});
}

TEST(MeshDataTest, CloneOwnsItsArraysAndFacesPointIntoThem) {
    MeshData mesh = unitSquare();
    mesh.position = {1, 2, 3};
    mesh.worldMatrix.translate(4, 5, 6);
    auto copy = mesh.clone();
    ASSERT_EQ(copy->vertexCount, 4);
    // Copying the corner pointers as they are would leave them aimed at the source's vertices;
    // they must be relinked to the copy's own array.
    EXPECT_EQ(copy->faces[1].corners[2], &copy->vertices[3]);
    copy->vertices[0].position = {9, 9, 9};
    expectNear(mesh.vertices[0].position, {0, 0, 0});
    expectNear(copy->position, {1, 2, 3});
    // The translation sits in row 3 of the matrix, so element [3][1] is the y offset.
    EXPECT_EQ(copy->worldMatrix.m[3][1], 5);
}

TEST(MeshDataTest, ExtractMaterialKeepsOnlyItsFacesAndUsedVerticesInOrder) {
    MeshData mesh = unitSquare();
    auto part = mesh.extractMaterial(2);
    ASSERT_EQ(part->faceCount, 1);
    ASSERT_EQ(part->vertexCount, 3);
    // Face 1 was (0, 2, 3); vertex 1 is dropped and the rest renumbered.
    EXPECT_EQ(part->faces[0].indices[1], 1);
    EXPECT_EQ(part->faces[0].indices[2], 2);
    expectNear(part->vertices[2].position, {0, 1, 0});
    EXPECT_EQ(part->faces[0].corners[1], &part->vertices[1]);
    expectNear(part->vertices[0].normal, {0, 0, -1});

    // A material that no face uses gives an empty mesh, not a null pointer.
    auto none = mesh.extractMaterial(5);
    EXPECT_EQ(none->faceCount, 0);
    EXPECT_EQ(none->vertexCount, 0);
}

TEST(MeshDataTest, SetQuadSplitsAlongTheFirstDiagonalWithQuadUvs) {
    MeshData mesh = unitSquare();
    EXPECT_EQ(mesh.faces[1].indices[1], 2);
    EXPECT_EQ(mesh.faces[1].indices[2], 3);
    EXPECT_EQ(mesh.faces[0].uv[2].u, 1);
    EXPECT_EQ(mesh.faces[0].uv[2].v, 1);
    EXPECT_EQ(mesh.faces[1].uv[2].u, 0);
    EXPECT_EQ(mesh.faces[1].uv[2].v, 1);
    // A quad fills two consecutive faces. Starting at 1 would need face 2, which a two-face mesh
    // lacks, so the call is refused, as is a negative start.
    EXPECT_FALSE(mesh.setQuad(1, 0, 1, 2, 3));
    EXPECT_FALSE(mesh.setQuad(-1, 0, 1, 2, 3));
}

TEST(MeshDataTest, SegmentHitsTheFirstFaceItCrosses) {
    struct Case {
        const char* name;
        Vector3 a, b;
        bool hit;
        float t;
    };
    // The t value is the fraction of the way from a to b: going from z = -1 to z = 3, the plane is
    // crossed after 1 of 4 units, at 0.25. Hits count from either side of a face, but a start
    // exactly on the face or a segment lying in its plane does not count.
    const Case cases[] = {
        {"through the first face", {0.75f, 0.25f, -1}, {0.75f, 0.25f, 3}, true, 0.25f},
        {"through the second face", {0.25f, 0.75f, 1}, {0.25f, 0.75f, -1}, true, 0.5f},
        {"starting on the face", {0.75f, 0.25f, 0}, {0.75f, 0.25f, 3}, false, 0},
        {"beside the square", {1.5f, 0.5f, -1}, {1.5f, 0.5f, 1}, false, 0},
        {"not reaching the plane", {0.5f, 0.2f, -2}, {0.5f, 0.2f, -1}, false, 0},
        {"in the plane", {-1, 0.5f, 0}, {2, 0.5f, 0}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshData mesh = unitSquare();
        mesh.transformMesh(Matrix4{}, Matrix4{});
        EXPECT_EQ(mesh.segmentHitsMesh(c.a, c.b), c.hit);
        if (c.hit) {
            EXPECT_NEAR(mesh.lastHit.t, c.t, 1e-5f);
            EXPECT_NEAR(mesh.lastHit.point.z, 0, 1e-5f);
            expectNear(mesh.lastHit.normal, {0, 0, -1});
        }
    }
}

TEST(MeshDataTest, SegmentHitsAFaceWhoseNormalPointsTheOtherWay) {
    // Imported faces carry the normal the file meant, against their winding.
    MeshData mesh = unitSquare();
    // The flip comes after the normals are computed and before transformMesh, so the transformed
    // normals are reversed too. Deciding whether a point lies inside a face must not depend on the
    // normal agreeing with the winding.
    for (MeshFace& face : mesh.faces)
        face.normal = -face.normal;
    mesh.transformMesh(Matrix4{}, Matrix4{});
    EXPECT_TRUE(mesh.segmentHitsMesh({0.75f, 0.25f, -1}, {0.75f, 0.25f, 3}));
    EXPECT_FALSE(mesh.segmentHitsMesh({1.5f, 0.5f, -1}, {1.5f, 0.5f, 1}));
}

TEST(MeshDataTest, SegmentHitsAMovedDieSizedMesh) {
    MeshData mesh = unitSquare(0.01f);
    Matrix4 world;
    world.translate(5, 0, 0);
    mesh.transformMesh(world, Matrix4{});
    EXPECT_TRUE(mesh.segmentHitsMesh({5.005f, 0.002f, -1}, {5.005f, 0.002f, 1}));
    // The mesh's old place must no longer be hit, which shows that the test uses the world matrix.
    EXPECT_FALSE(mesh.segmentHitsMesh({0.005f, 0.002f, -1}, {0.005f, 0.002f, 1}));
}

TEST(MeshDataTest, BoxHitClipsTheSegmentAgainstTheBoundingBox) {
    struct Case {
        const char* name;
        Vector3 a, b;
        bool hit;
    };
    // The box is 1 by 1 and has no depth in z. In the corner case the segment leaves y <= 1 at t =
    // 0.25 but reaches x = 0 only at t = 0.67, so the two ranges don't overlap. Unlike the face
    // test, a start inside counts as a hit.
    const Case cases[] = {
        {"through", {-1, 0.5f, 0}, {2, 0.5f, 0}, true},
        {"diagonal through", {-1, -1, -1}, {2, 2, 1}, true},
        {"parallel outside", {-1, 2, 0}, {2, 2, 0}, false},
        {"ends before the box", {-3, 0.5f, 0}, {-1, 0.5f, 0}, false},
        {"misses a corner", {-1, 0.5f, 0}, {0.5f, 2.5f, 0}, false},
        {"starts inside", {0.5f, 0.5f, 0}, {0.6f, 0.5f, 0}, true},
    };
    MeshData mesh = unitSquare();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mesh.boxHitBySegment(c.a, c.b), c.hit);
    }
    MeshData empty;
    EXPECT_FALSE(empty.boxHitBySegment({-1, -1, -1}, {1, 1, 1}));
}

TEST(MeshDataTest, ReleaseEmptiesTheMeshAndItsChildren) {
    MeshData mesh = unitSquare();
    mesh.children[0] = mesh.clone();
    mesh.release();
    EXPECT_EQ(mesh.vertexCount, 0);
    EXPECT_TRUE(mesh.faces.empty());
    EXPECT_EQ(mesh.children[0], nullptr);
    // A released mesh must stay usable: transforming it does nothing harmful and no segment hits
    // it.
    mesh.transformMesh(Matrix4{}, Matrix4{});
    EXPECT_FALSE(mesh.segmentHitsMesh({0, 0, -1}, {0, 0, 1}));
}

} // namespace
