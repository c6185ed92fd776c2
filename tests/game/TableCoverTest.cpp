// The top view leaves out the sky only where the table top surely hides it.
#include "game/TableCover.h"
#include "engine/scene/MeshData.h"

#include <gtest/gtest.h>
#include <utility>

namespace {

// A flat table of cells x cells squares, 2 units a side round the origin,
// at height y; the square at (holeI, holeJ) left out when given.
MeshData gridTable(int cells, float y = -0.012f, int holeI = -1, int holeJ = -1) {
    // No vertex sits outside -1 to 1, so a rectangle reaching past 1 in x or z leaves the table.
    MeshData mesh;
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            MeshVertex v;
            // Points run from 0 to cells inclusive, so 4 cells need 5 points a side and i = 3
            // gives x = 0.5.
            v.position = {-1 + 2.0f * i / cells, y, -1 + 2.0f * j / cells};
            mesh.vertices.push_back(v);
        }
    // Matches the push order above, row by row along x: with 4 cells, point (0, 1) is vertex 5.
    auto at = [cells](int i, int j) { return j * (cells + 1) + i; };
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            // A hole drops two faces but keeps the vertices, so only the face list tells of it.
            // The default of -1 matches no square.
            if (i == holeI && j == holeJ)
                continue;
            MeshFace a, b;
            a.indices[0] = at(i, j), a.indices[1] = at(i + 1, j), a.indices[2] = at(i + 1, j + 1);
            b.indices[0] = at(i, j), b.indices[1] = at(i + 1, j + 1), b.indices[2] = at(i, j + 1);
            mesh.faces.push_back(a);
            mesh.faces.push_back(b);
        }
    mesh.vertexCount = int(mesh.vertices.size());
    mesh.faceCount = int(mesh.faces.size());
    return mesh;
}

TEST(TableCoverTest, OnlyAWholeFlatTableHoldingTheRectangleCoversIt) {
    struct Case {
        const char* what;
        MeshData table;
        float minX, maxX, minZ, maxZ;
        bool covered;
    };
    MeshData sloped = gridTable(4);
    // Vertex 3 lies at x = 0.5, z = -1, outside the rectangle asked about: one raised point
    // anywhere must spoil the whole table.
    sloped.vertices[3].position.y += 0.01f;
    MeshData badIndex = gridTable(2);
    // This grid has 9 vertices, 0 to 8, so 99 must be refused rather than looked up.
    badIndex.faces[0].indices[2] = 99;
    const Case cases[] = {
        {"inside", gridTable(4), -0.2f, 0.3f, -0.2f, 0.2f, true},
        {"the whole table", gridTable(4), -1, 1, -1, 1, true},
        {"past the right edge", gridTable(4), 0.8f, 1.1f, -0.2f, 0.2f, false},
        {"past the far edge", gridTable(4), -0.2f, 0.2f, -1.05f, 0.2f, false},
        {"a square missing elsewhere", gridTable(4, -0.012f, 0, 0), -0.2f, 0.2f, -0.2f, 0.2f,
         false},
        {"not flat", std::move(sloped), -0.2f, 0.2f, -0.2f, 0.2f, false},
        {"a face naming no vertex", std::move(badIndex), -0.2f, 0.2f, -0.2f, 0.2f, false},
        {"no faces", MeshData{}, -0.2f, 0.2f, -0.2f, 0.2f, false},
    };
    for (const Case& c : cases) {
        const std::optional<TableTop> top = wholeTableTop(c.table);
        // A case may fail at either step; the && keeps an empty top from being dereferenced.
        EXPECT_EQ(top && tableCoversRectangle(*top, c.minX, c.maxX, c.minZ, c.maxZ), c.covered)
            << c.what;
    }
}

// The steepest ray that misses the table leaves it at its nearest edge.
TEST(TableCoverTest, EveryRaySteeperThanTheOneToTheNearestEdgeMeetsTheTable) {
    // The table lies at -0.012, so an eye at 0.188 is 0.2 above it. At x = 0.5 the nearest edge is
    // 0.5 away, at z = 0.1 it is 0.9, and the smaller distance gives the angle.
    const TableTop table = *wholeTableTop(gridTable(2, -0.012f));
    struct Case {
        const char* what;
        Vector3 eye;
        float degrees;
    };
    const Case cases[] = {
        {"over the middle", {0, 0.188f, 0}, 11.3099f},       // atan(0.2 / 1)
        {"nearer one side", {0.5f, 0.188f, 0.1f}, 21.8014f}, // atan(0.2 / 0.5)
        {"beside the table", {1.5f, 0.188f, 0}, 0},
        {"under the table", {0, -0.5f, 0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(tableHidesBelow(table, c.eye), c.degrees, 1e-3f) << c.what;
}

} // namespace
