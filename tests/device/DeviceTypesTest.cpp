/*
 * Pins down the byte layout that a vertex format code stands for, as total stride and as the
 * offset of each field, and how many vertices a number of primitives takes. Buffers and draw calls
 * depend on these numbers agreeing with the vertex data.
 */
#include "device/DeviceTypes.h"

#include <gtest/gtest.h>

// The vertex layouts the geometry buffers are built on.
TEST(FvfLayout, StridesOfTheEngineFormats) {
    // Strides add up by field: position 12, diffuse 4 and one texture coordinate pair 8 make 24. A
    // format without a position has no valid layout and gives 0.
    struct Case {
        uint32_t fvf;
        int stride;
    } cases[] = {
        {Fvf::Xyz | Fvf::Diffuse | Fvf::Tex1, 24},
        {Fvf::Xyz | Fvf::Diffuse, 16},
        {Fvf::Xyz | Fvf::Diffuse | Fvf::Tex2, 32},
        {Fvf::Xyz | Fvf::Normal | Fvf::Tex1, 32},
        {Fvf::Xyz | Fvf::Diffuse | Fvf::Tex3, 40},
        {Fvf::Xyz | Fvf::Normal | Fvf::Diffuse | Fvf::Tex4, 60},
        {Fvf::Xyzb5 | Fvf::LastBetaUbyte4 | Fvf::Diffuse, 36},
        {Fvf::Xyzb5 | Fvf::LastBetaUbyte4 | Fvf::Diffuse | Fvf::Tex1, 44},
        {Fvf::Xyzb5 | Fvf::LastBetaUbyte4 | Fvf::Normal | Fvf::Tex1, 52},
        {Fvf::Xyzb5 | Fvf::LastBetaUbyte4 | Fvf::Diffuse | Fvf::Tex3, 60},
        {Fvf::Xyzb5 | Fvf::LastBetaUbyte4 | Fvf::Normal | Fvf::Diffuse | Fvf::Tex4, 80},
        {Fvf::XyzRhw | Fvf::Diffuse | Fvf::Tex1, 28},
        {Fvf::Diffuse | Fvf::Tex1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fvfStride(c.fvf), c.stride) << std::hex << c.fvf;
}

TEST(FvfLayout, FieldOffsetsOfASkinnedLitVertex) {
    // Each offset is the sum of the fields before it: position 12, weights 16, indices 4, normal
    // 12, diffuse 4, then 8 per texture coordinate pair, 64 in all.
    FvfLayout layout =
        fvfLayout(Fvf::Xyzb5 | Fvf::LastBetaUbyte4 | Fvf::Normal | Fvf::Diffuse | Fvf::Tex2);
    EXPECT_EQ(layout.position, 0);
    EXPECT_EQ(layout.blendWeights, 12);
    // Of the five blend values the last holds the packed indices, which leaves four weights.
    EXPECT_EQ(layout.blendWeightCount, 4);
    EXPECT_EQ(layout.blendIndices, 28);
    EXPECT_EQ(layout.normal, 32);
    EXPECT_EQ(layout.diffuse, 44);
    EXPECT_EQ(layout.texCoords[0], 48);
    EXPECT_EQ(layout.texCoords[1], 56);
    EXPECT_EQ(layout.stride, 64);
}

// A list takes three vertices per triangle, a fan or strip two more than its triangles, a line
// strip one more than its lines. A negative count gives 0, not a negative number.
TEST(PrimitiveVertexCount, ByPrimitiveType) {
    EXPECT_EQ(primitiveVertexCount(PrimitiveType::TriangleList, 4), 12);
    EXPECT_EQ(primitiveVertexCount(PrimitiveType::TriangleFan, 2), 4);
    EXPECT_EQ(primitiveVertexCount(PrimitiveType::TriangleStrip, 2), 4);
    EXPECT_EQ(primitiveVertexCount(PrimitiveType::LineStrip, 3), 4);
    EXPECT_EQ(primitiveVertexCount(PrimitiveType::TriangleList, 0), 0);
    EXPECT_EQ(primitiveVertexCount(PrimitiveType::TriangleList, -3), 0);
}
