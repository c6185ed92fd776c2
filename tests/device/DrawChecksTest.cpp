/*
 * Checks the tests a draw call must pass before vertex data is read: one turns a draw from memory
 * into a vertex count, the other accepts or refuses indexed clip space triangles. In each table a
 * valid call comes first, and the refused ones spoil one argument at a time.
 */
#include "device/DrawChecks.h"

#include <gtest/gtest.h>

TEST(DrawChecks, MemoryDrawsNeedVerticesAStrideAndSomethingToDraw) {
    // Twelve floats are 48 bytes, or four vertices at a stride of 12, as many as the strip of two
    // triangles needs.
    const float vertices[12] = {};
    const struct {
        const char* what;
        PrimitiveType type;
        int primitives;
        const void* vertices;
        int stride;
        // Zero means that nothing may be drawn.
        int expected;
    } cases[] = {
        {"a triangle", PrimitiveType::TriangleList, 1, vertices, 12, 3},
        {"a strip of two", PrimitiveType::TriangleStrip, 2, vertices, 12, 4},
        {"no vertices", PrimitiveType::TriangleList, 1, nullptr, 12, 0},
        {"no stride", PrimitiveType::TriangleList, 1, vertices, 0, 0},
        {"negative stride", PrimitiveType::TriangleList, 1, vertices, -12, 0},
        {"no primitive", PrimitiveType::TriangleList, 0, vertices, 12, 0},
        {"negative count", PrimitiveType::LineStrip, -1, vertices, 12, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(memoryDrawVertexCount(c.type, c.primitives, c.vertices, c.stride), c.expected)
            << c.what;
}

TEST(DrawChecks, ClipSpaceIndicesMustNameTheVertices) {
    const ClipVertex vertices[3] = {};
    const uint16_t inside[6] = {0, 1, 2, 2, 1, 0};
    // The bad index stands last, so a check that looks only at the first triangle would miss it.
    const uint16_t lastPastTheEnd[6] = {0, 1, 2, 2, 1, 3};
    const struct {
        const char* what;
        const ClipVertex* vertices;
        // Three vertices allow indices 0 to 2. With a count of 2 the same index 2 is already out
        // of range.
        int vertexCount;
        const uint16_t* indices;
        int indexCount;
        bool valid;
    } cases[] = {
        {"two triangles", vertices, 3, inside, 6, true},
        {"one index past the vertices", vertices, 3, lastPastTheEnd, 6, false},
        {"fewer vertices than named", vertices, 2, inside, 3, false},
        {"less than a triangle", vertices, 3, inside, 2, false},
        {"no vertices", nullptr, 3, inside, 3, false},
        {"no vertex count", vertices, 0, inside, 3, false},
        {"no indices", vertices, 3, nullptr, 3, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(validClipSpaceDraw(c.vertices, c.vertexCount, c.indices, c.indexCount), c.valid)
            << c.what;
}
