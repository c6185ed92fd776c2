/*
 * Runs short pixel shaders on one fixed pixel and compares the resulting colour with values worked
 * out by hand. A helper assembles the lines, supplies the inputs and a computed sampler, and
 * returns the output of the reference interpreter. One test covers arithmetic and modifiers, the
 * other the flag for dropped pixels.
 */
#include "device/effect/PixelShaderReference.h"
#include "device/effect/ShaderAssembler.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// t0 = (0.25, 0.75, 0.5, 1), v0 = (0.5, 0.25, 1, 0.5); stage n samples
// (u, v, n / 4, 1); c0 = (0.25, 0.5, 0.75, 1).
ShaderVector shade(const std::string& lines, bool* killed = nullptr) {
    // The version line and the c0 definition are added here, so callers pass instructions only. A
    // line that does not assemble is reported as a failure, but execution continues with whatever
    // the program then holds.
    ShaderProgram program;
    std::string error;
    EXPECT_TRUE(assembleShader("ps.1.4\ndef c0, 0.25, 0.5, 0.75, 1\n" + lines, program, error))
        << error;
    PixelInputs inputs;
    inputs.texCoords[0] = {{0.25f, 0.75f, 0.5f, 1}};
    // The negative first component is there for texkill; the other inputs have none.
    inputs.texCoords[1] = {{-0.5f, 0.5f, 0.5f, 1}};
    inputs.colors[0] = {{0.5f, 0.25f, 1, 0.5f}};
    // The sampler returns its own coordinates and puts the stage into blue, so a result shows both
    // where and from which stage it was read.
    return runPixelShader(
        program, inputs,
        [](int stage, float u, float v) {
            return ShaderVector{{u, v, stage / 4.0f, 1}};
        },
        killed);
}

TEST(PixelShaderReference, OpcodesAndModifiers) {
    struct Case {
        const char* code;
        ShaderVector expected;
    };
    // Borderline values are deliberate. For cnd, v0 has 0.5 in red, which is not greater than 0.5,
    // so the third source is taken; for cmp, c0_bias has 0 in green, which counts as not negative.
    // In the range case 1 becomes 8, doubling is held at 8, and a quarter of it is 2.
    const Case cases[] = {
        {"texld r0, t0", {{0.25f, 0.75f, 0, 1}}},
        {"texld r1, t0\nmov r0, r1", {{0.25f, 0.75f, 0.25f, 1}}},
        {"texcrd r0.rgb, t0", {{0.25f, 0.75f, 0.5f, 0}}},
        {"texcrd r2.rgb, t0\nphase\ntexld r0, r2\nmov r0.a, c0.r", {{0.25f, 0.75f, 0, 0.25f}}},
        {"mov r0, v0", {{0.5f, 0.25f, 1, 0.5f}}},
        {"add r0, v0, c0", {{0.75f, 0.75f, 1, 1}}}, // clamped on output
        {"sub r0, c0, v0", {{0, 0.25f, 0, 0.5f}}},
        {"mul r0, v0, c0", {{0.125f, 0.125f, 0.75f, 0.5f}}},
        {"mad r0, v0, c0, c0.r", {{0.375f, 0.375f, 1, 0.75f}}},
        {"lrp r0, c0.g, v0, c0", {{0.375f, 0.375f, 0.875f, 0.75f}}},
        {"cnd r0, v0, c0.r, c0.a", {{1, 1, 0.25f, 1}}},
        {"cmp r0, -v0, c0.r, c0.a", {{1, 1, 1, 1}}},
        {"cmp r0, c0_bias, c0.r, c0.a", {{1, 0.25f, 0.25f, 0.25f}}},
        {"dp3 r0, v0, c0", {{1, 1, 1, 1}}},
        {"dp3 r0, v0, c0.r\nmul r0, r0, c0.r", {{0.109375f, 0.109375f, 0.109375f, 0.109375f}}},
        {"dp4 r0, v0_bx2, c0_bx2", {{0.5f, 0.5f, 0.5f, 0.5f}}},
        {"mov r0, 1-v0", {{0.5f, 0.75f, 0, 0.5f}}},
        {"mov r0, -v0_bias\nadd r0, r0, c0.g", {{0.5f, 0.75f, 0, 0.5f}}},
        {"mul_x2 r0, v0, c0", {{0.25f, 0.25f, 1, 1}}},
        {"mul_d2 r0, v0, c0.a", {{0.25f, 0.125f, 0.5f, 0.25f}}},
        {"mov_x4 r1, c0\nmul r0, r1, c0.r", {{0.25f, 0.5f, 0.75f, 1}}},
        {"mov_x8 r1, c0.a\nmov_x2 r1, r1\nmul r0, r1, c0.r", {{2, 2, 2, 2}}}, // +-8 range
        {"mov_x8 r1, c0.a\nmov_x2 r1, r1\nmul_sat r0, r1, -c0.r", {{0, 0, 0, 0}}},
        {"mov r0, c0\nmov r0.rb, v0.a", {{0.5f, 0.5f, 0.5f, 1}}},
        {"mov r0, v0.b", {{1, 1, 1, 1}}},
    };
    for (const Case& c : cases) {
        ShaderVector got = shade(c.code);
        // Expected values may exceed 1 in the table to show the unclamped result. The limit is
        // applied here, so an entry of 2 is compared as 1, just as the output is clamped.
        for (size_t i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(got[i], std::min(c.expected[i], 1.0f)) << c.code << " component " << i;
    }
}

TEST(PixelShaderReference, TexkillDropsPixelsWithANegativeCoordinate) {
    bool killed = false;
    // All components of t0 are positive, so the pixel survives; t1 starts with -0.5 and drops it.
    // The returned colour is ignored because only the flag matters.
    shade("texkill t0\nmov r0, v0", &killed);
    EXPECT_FALSE(killed);
    shade("texkill t1\nmov r0, v0", &killed);
    EXPECT_TRUE(killed);
}

} // namespace
