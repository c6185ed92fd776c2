/*
 * Imports each generated menu model through the engine's own importer and measures the resulting
 * mesh. One pass over the vertices finds the extents and the front plane, from which size and
 * centring are checked; a second pass finds the front vertex nearest the axis, whose normal and
 * picture coordinates stand for the whole front.
 */
#include "GeneratedAssets.h"

#include "engine/scene/SceneImport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct ModelCase {
    const char* name;
    float width, height;
};

// The sizes data/gui/README.md promises, in menu units.
const ModelCase kModels[] = {
    {"button_wide", 240, 44}, {"button_square", 48, 48}, {"button_round", 52, 52},
    {"button_die", 48, 48},   {"arrow_left", 40, 40},    {"arrow_right", 40, 40},
    {"panel", 320, 400},      {"backdrop", 900, 560},    {"grid_cell", 44, 26},
    {"grid_column", 52, 480}, {"text_field", 240, 36},
};

} // namespace

TEST(GuiModels, AreSizedAndCentredWithTheirFrontJustBehindTheLabels) {
    for (const ModelCase& c : kModels) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> problems;
        // The first model makes the generator write its folder; the later ones find it by the same
        // writer and reuse it.
        std::string path =
            GeneratedAssets::path(writeGuiModels, std::string("gui/") + c.name + ".3ds");
        MeshData mesh;
        float top = 0;
        ASSERT_EQ(importGuiModelFile(path, mesh, top, problems), GuiModelImport::Imported);
        EXPECT_TRUE(problems.empty());
        // A button's label is drawn at z = 0, the others' at top.
        EXPECT_FLOAT_EQ(top, -0.5f);

        // The limits start inside out, so the first vertex replaces them all.
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, front = -1e9f;
        for (const MeshVertex& v : mesh.vertices) {
            minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
            minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
            front = std::max(front, v.position.z);
        }
        EXPECT_NEAR(maxX - minX, c.width, 0.2f);
        EXPECT_NEAR(maxY - minY, c.height, 0.2f);
        // The sum of both edges is twice the centre, so a tolerance of 0.2 lets the model sit at
        // most 0.1 off the axis.
        EXPECT_NEAR(minX + maxX, 0, 0.2f);
        EXPECT_NEAR(minY + maxY, 0, 0.2f);

        // The middle of the front faces the menu camera, and its picture
        // coordinates are the middle of the picture.
        const MeshVertex* middle = nullptr;
        // Comparing floats exactly is sound here, since front was copied from one of these
        // vertices. Among equally near vertices the first is kept.
        for (const MeshVertex& v : mesh.vertices)
            if (v.position.z == front &&
                (!middle || std::hypot(v.position.x, v.position.y) <
                                std::hypot(middle->position.x, middle->position.y)))
                middle = &v;
        ASSERT_NE(middle, nullptr);
        EXPECT_GT(middle->normal.z, 0.99f);
        EXPECT_NEAR(middle->uv[0].u, 0.5f, 0.01f);
        EXPECT_NEAR(middle->uv[0].v, 0.5f, 0.01f);
    }
}
