#include "device/effect/VertexShaderMachine.h"
#include "device/effect/ShaderAssembler.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

namespace {

// Inputs and constants every case reads: v0 = (1, 2, 3, 4),
// v1 = (-2, 0.5, 0, 3), v2 = (0.25, 0, -1, 2.5); c0..c3 the rows of a
// small matrix, c4 = (0.5, -1, 2, 3), c10 = (7, 8, 9, 10), c11 = (11, ...).
struct Bench {
    ShaderVector inputs[ShaderProgram::kVertexInputs] = {};
    ShaderVector constants[ShaderProgram::kVertexConstants] = {};
    Bench() {
        inputs[0] = {{1, 2, 3, 4}};
        inputs[1] = {{-2, 0.5f, 0, 3}};
        inputs[2] = {{0.25f, 0, -1, 2.5f}};
        constants[0] = {{1, 0, 0, 0}};
        constants[1] = {{0, 2, 0, 0}};
        constants[2] = {{0, 0, 3, 0}};
        constants[3] = {{1, 1, 1, 1}};
        constants[4] = {{0.5f, -1, 2, 3}};
        constants[10] = {{7, 8, 9, 10}};
        constants[11] = {{11, 12, 13, 14}};
    }

    // Runs the lines and gives oT0, which every case writes last.
    ShaderVector run(const std::string& lines) {
        ShaderProgram program;
        std::string error;
        EXPECT_TRUE(assembleShader("vs.1.1\n" + lines, program, error)) << error;
        VertexShaderOutput out;
        runVertexShader(program, inputs, constants, out);
        return out.texCoords[0];
    }
};

struct Case {
    const char* code;
    ShaderVector expected;
};

void expectCase(const Case& c) {
    Bench bench;
    ShaderVector got = bench.run(c.code);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(got[i], c.expected[i]) << c.code << " component " << i;
}

TEST(VertexShaderMachine, ArithmeticOpcodes) {
    const Case cases[] = {
        {"mov oT0, v0", {{1, 2, 3, 4}}},
        {"add oT0, v0, v1", {{-1, 2.5f, 3, 7}}},
        {"sub oT0, v0, v1", {{3, 1.5f, 3, 1}}},
        {"mul oT0, v0, v1", {{-2, 1, 0, 12}}},
        {"mad oT0, v0, v1, c4", {{-1.5f, 0, 2, 15}}},
        {"dp3 oT0, v0, v1", {{-1, -1, -1, -1}}},
        {"dp4 oT0, v0, v1", {{11, 11, 11, 11}}},
        {"min oT0, v0, v1", {{-2, 0.5f, 0, 3}}},
        {"max oT0, v0, v1", {{1, 2, 3, 4}}},
        {"sge oT0, v1, c4", {{0, 1, 0, 1}}},
        {"slt oT0, v1, c4", {{1, 0, 1, 0}}},
        {"frc oT0, v2", {{0.25f, 0, 0, 0.5f}}},
        // Of a negative number: what it exceeds its floor by, not its digits.
        {"frc oT0, -v2", {{0.75f, 0, 0, 0.5f}}},
        {"dst oT0, v0, v1", {{1, 1, 3, 3}}},
    };
    for (const Case& c : cases)
        expectCase(c);
}

// The scalar opcodes read the w of their (swizzled) source and replicate.
TEST(VertexShaderMachine, ScalarOpcodes) {
    const Case cases[] = {
        {"rcp oT0, v0", {{0.25f, 0.25f, 0.25f, 0.25f}}},
        {"rcp oT0, v0.y", {{0.5f, 0.5f, 0.5f, 0.5f}}},
        {"rsq oT0, v0", {{0.5f, 0.5f, 0.5f, 0.5f}}},
        {"rsq oT0, -v0.w", {{0.5f, 0.5f, 0.5f, 0.5f}}},
        {"exp oT0, v1", {{8, 8, 8, 8}}},
        {"exp oT0, v1.x", {{0.25f, 0.25f, 0.25f, 0.25f}}},
        {"log oT0, v0", {{2, 2, 2, 2}}},
        {"log oT0, -v1.y", {{-1, -1, -1, -1}}},
        // expp: 2^floor(w), fraction, 2^w, 1. w = 2.5.
        {"expp oT0, v2", {{4, 0.5f, std::exp2(2.5f), 1}}},
        // expp of a negative w rounds down: w = (-1 - 0.25) * 2 = -2.5.
        {"mov r0, c4.y\nadd r0, r0, -v2.x\nmul r0, r0, v0.y\nexpp oT0, r0.w",
         {{0.125f, 0.5f, std::exp2(-2.5f), 1}}},
        // logp: exponent, mantissa in [1, 2), log2, 1. |w| = 3.
        {"logp oT0, v1", {{1, 1.5f, std::log2(3.0f), 1}}},
    };
    for (const Case& c : cases)
        expectCase(c);
}

TEST(VertexShaderMachine, ScalarOpcodesAtZero) {
    Bench bench;
    ShaderVector rcp = bench.run("rcp oT0, v1.z");
    EXPECT_EQ(rcp[0], FLT_MAX);
    ShaderVector log = bench.run("log oT0, v1.z");
    EXPECT_EQ(log[3], -FLT_MAX);
}

// lit: x = N.L, y = N.H, w = power; out (1, max(x, 0), y^w when both x
// and y are positive, 1).
TEST(VertexShaderMachine, LitFollowsTheLightingRules) {
    struct LitCase {
        ShaderVector source;
        ShaderVector expected;
    };
    const LitCase cases[] = {
        {{{0.5f, 0.5f, 0, 2}}, {{1, 0.5f, 0.25f, 1}}},
        {{{-0.5f, 0.5f, 0, 2}}, {{1, 0, 0, 1}}},    // light behind: no diffuse, no specular
        {{{0.5f, -0.5f, 0, 2}}, {{1, 0.5f, 0, 1}}}, // half vector away: no specular
        {{{0.5f, 0, 0, 0}}, {{1, 0.5f, 0, 1}}},     // no specular even at power 0
        {{{0.5f, 0.9f, 0, 200}}, {{1, 0.5f, std::pow(0.9f, 128.0f), 1}}}, // power capped
    };
    for (const LitCase& c : cases) {
        Bench bench;
        bench.constants[20] = c.source;
        ShaderVector got = bench.run("lit oT0, c20");
        for (size_t i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(got[i], c.expected[i]) << "lit component " << i;
    }
}

// m4x4 and friends: dot products of the source with consecutive registers.
TEST(VertexShaderMachine, MatrixOpcodes) {
    const Case cases[] = {
        {"m4x4 oT0, v0, c0", {{1, 4, 9, 10}}},
        {"mov oT0, c4\nm4x3 oT0.xyz, v0, c0", {{1, 4, 9, 3}}},
        {"mov oT0, c4\nm3x3 oT0.xyz, v0, c0", {{1, 4, 9, 3}}},
        {"m3x4 oT0, v0, c0", {{1, 4, 9, 6}}},
        {"mov oT0, c4\nm3x2 oT0.xy, v0, c0", {{1, 4, 2, 3}}},
        // Rows past the last temporary (r11) read as 0.
        {"mov r11, c3\nm4x4 oT0, v0, r10", {{0, 10, 0, 0}}},
    };
    for (const Case& c : cases)
        expectCase(c);
}

TEST(VertexShaderMachine, SwizzlesMasksAndNegation) {
    const Case cases[] = {
        {"mov oT0, v0.wzyx", {{4, 3, 2, 1}}},
        {"mov oT0, v0.y", {{2, 2, 2, 2}}},
        {"mov oT0, v0.xy", {{1, 2, 2, 2}}}, // a short swizzle repeats its last letter
        {"mov oT0, -v0.zxwy", {{-3, -1, -4, -2}}},
        {"mov oT0, c4\nmov oT0.yw, v0", {{0.5f, 2, 2, 4}}},
        {"mov oT0, c4\nmov oT0.x, -v1.w", {{-3, -1, 2, 3}}},
        {"mov r3, v0\nmov r3.z, c10.x\nadd oT0, r3, -r3.wwww", {{-3, -2, 3, 0}}},
    };
    for (const Case& c : cases)
        expectCase(c);
}

// a0.x is loaded rounding down and offsets c[a0.x + n]; reads outside the
// registers give zeros.
TEST(VertexShaderMachine, RelativeAddressing) {
    const Case cases[] = {
        {"mov a0.x, v0.z\nmov oT0, c[a0.x + 7]", {{7, 8, 9, 10}}},
        {"mov a0.x, v2.w\nmov oT0, c[a0.x + 8]", {{7, 8, 9, 10}}},     // 2.5 -> 2
        {"mov a0.x, v1.x\nmov oT0, c[a0.x + 13]", {{11, 12, 13, 14}}}, // -2
        {"add r0, v2.z, -c4.x\nmov a0.x, r0.x\nmov oT0, c[a0.x + 13]", {{11, 12, 13, 14}}}, // -1.5
        {"mov a0.x, v0.w\nm4x4 oT0, v0, c[a0.x + 6]", {{90, 130, 0, 0}}},
        {"mov a0.x, c10.w\nmov oT0, c[a0.x + 90]", {{0, 0, 0, 0}}},
        {"mov a0.x, v1.x\nmov oT0, c[a0.x]", {{0, 0, 0, 0}}},
    };
    for (const Case& c : cases)
        expectCase(c);
}

TEST(VertexShaderMachine, OutputsGoToTheirRegisters) {
    ShaderProgram program;
    std::string error;
    ASSERT_TRUE(assembleShader("vs.1.1\nmov oPos, v0\nmov oD0, v1\nmov oD1, v2\nmov oT3, c4\n"
                               "mov oFog, v0.z\nmov oPts, v0.y",
                               program, error))
        << error;
    Bench bench;
    VertexShaderOutput out;
    runVertexShader(program, bench.inputs, bench.constants, out);
    EXPECT_EQ(out.position, (ShaderVector{{1, 2, 3, 4}}));
    EXPECT_EQ(out.colors[0], (ShaderVector{{-2, 0.5f, 0, 3}}));
    EXPECT_EQ(out.colors[1], (ShaderVector{{0.25f, 0, -1, 2.5f}}));
    EXPECT_EQ(out.texCoords[3], (ShaderVector{{0.5f, -1, 2, 3}}));
    EXPECT_EQ(out.texCoords[0], (ShaderVector{}));
    EXPECT_FLOAT_EQ(out.fog, 3);
    EXPECT_FLOAT_EQ(out.pointSize, 2);
}

// A batch shades each vertex as a run of its own would, registers kept
// apart: every vertex has its own inputs, and so its own address register.
TEST(VertexShaderMachine, ABatchShadesEachVertexAsAloneWithItsOwnRegisters) {
    const char* programs[] = {
        "mov r0, v0\nadd r0, r0, v1\nmul oT0, r0, c4",
        "mov a0.x, v0.x\nmov oT0, c[a0.x + 8]\nmov oPos, -v1.wzyx",
        "m4x4 oPos, v0, c0\nm3x3 r1, v1, c0\nmov oT0, r1",
        "dp3 r0, v0, v1\nrsq r1, r0.x\nsge r2, v0, v1\nmad oT0, r1, r2, c4\nmov oD0.xz, v1",
        "mov r3.w, v0.x\nmov oT1, r3",
    };
    for (int count : {1, 3, kVertexBatch}) {
        Bench bench;
        std::vector<ShaderVector> inputs(static_cast<size_t>(count * ShaderProgram::kVertexInputs));
        for (int v = 0; v < count; ++v)
            for (int r = 0; r < 2; ++r)
                inputs[static_cast<size_t>(v * ShaderProgram::kVertexInputs + r)] = {
                    {0.5f * v - r, 1.0f + v % 3, 2.0f - r * v, 0.25f * (v % 4) + 1}};
        for (const char* code : programs) {
            SCOPED_TRACE(::testing::Message() << count << " vertices: " << code);
            ShaderProgram program;
            std::string error;
            ASSERT_TRUE(assembleShader(std::string("vs.1.1\n") + code, program, error)) << error;
            std::vector<VertexShaderOutput> together(static_cast<size_t>(count));
            runVertexShaders(program, inputs.data(), count, bench.constants, together.data());
            for (int v = 0; v < count; ++v) {
                VertexShaderOutput alone;
                runVertexShader(program,
                                &inputs[static_cast<size_t>(v * ShaderProgram::kVertexInputs)],
                                bench.constants, alone);
                const VertexShaderOutput& got = together[static_cast<size_t>(v)];
                EXPECT_EQ(got.position, alone.position) << v;
                EXPECT_EQ(got.colors[0], alone.colors[0]) << v;
                EXPECT_EQ(got.texCoords[0], alone.texCoords[0]) << v;
                EXPECT_EQ(got.texCoords[1], alone.texCoords[1]) << v;
            }
        }
    }
}

} // namespace
