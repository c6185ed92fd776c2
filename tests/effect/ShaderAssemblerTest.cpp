/*
 * Feeds shader source to the assembler and inspects the program it builds: decoded operands, input
 * declarations, constants and sampled stages. Single instructions go through a helper that insists
 * on exactly one, while larger programs are assembled directly. A final table covers text that
 * must be refused. Vertex and pixel shaders share the assembler but differ in registers,
 * instructions and modifiers, so both kinds appear throughout.
 */
#include "device/effect/ShaderAssembler.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The version line is not stored as an instruction, so a text with one operation gives a code size
// of 1. If assembly yields nothing, a default instruction is returned and the caller's checks fail
// without reading past the end.
Instruction only(const std::string& text) {
    ShaderProgram program;
    std::string error;
    EXPECT_TRUE(assembleShader(text, program, error)) << error;
    EXPECT_EQ(program.code.size(), 1u) << text;
    return program.code.empty() ? Instruction{} : program.code[0];
}

TEST(ShaderAssembler, ReadsOperandsOfVertexShaders) {
    Instruction in = only("vs.1.1\n  mad r2.xz, -v3.wzyx, c[a0.x + 12], c7.y  // comment");
    EXPECT_EQ(in.op, Opcode::Mad);
    EXPECT_EQ(in.dest.file, RegisterFile::Temp);
    EXPECT_EQ(in.dest.index, 2);
    // Mask bits follow the component order: x is 1, y is 2, z is 4 and w is 8, so .xz gives 5.
    EXPECT_EQ(in.dest.mask, 0x5);
    EXPECT_EQ(in.src[0].file, RegisterFile::Input);
    EXPECT_TRUE(in.src[0].negate);
    EXPECT_EQ(in.src[0].swizzle, (std::array<uint8_t, 4>{{3, 2, 1, 0}}));
    EXPECT_EQ(in.src[1].file, RegisterFile::Const);
    // In c[a0.x + 12] the address register becomes a flag and only the fixed offset 12 is stored
    // as the index.
    EXPECT_TRUE(in.src[1].relative);
    EXPECT_EQ(in.src[1].index, 12);
    // A single component is repeated across all four places, so .y reads as 1, 1, 1, 1.
    EXPECT_EQ(in.src[2].swizzle, (std::array<uint8_t, 4>{{1, 1, 1, 1}}));

    Instruction out = only("vs.1.1\nm4x4 oPos, r4, c4");
    EXPECT_EQ(out.dest.file, RegisterFile::OutPos);
    EXPECT_EQ(only("vs.1.1\nmov oT5.xy, v7").dest.file, RegisterFile::OutTex);
    EXPECT_EQ(only("vs.1.1\nmov oT5.xy, v7").dest.index, 5);
}

TEST(ShaderAssembler, ReadsInputDeclarations) {
    ShaderProgram program;
    std::string error;
    ASSERT_TRUE(assembleShader("vs.1.1\ndcl_position v0\ndcl_normal v3\ndcl_texcoord1 v8\n"
                               "dcl_color0 v5\nmov oPos, v0",
                               program, error))
        << error;
    // Declarations are stored at the number of their v register, not in the order they are
    // written. The digit after texcoord goes into usageIndex, and a register without a
    // declaration, such as v1, stays at None.
    EXPECT_EQ(program.inputs[0].usage, InputUsage::Position);
    EXPECT_EQ(program.inputs[3].usage, InputUsage::Normal);
    EXPECT_EQ(program.inputs[8].usage, InputUsage::TexCoord);
    EXPECT_EQ(program.inputs[8].usageIndex, 1);
    EXPECT_EQ(program.inputs[5].usage, InputUsage::Color);
    EXPECT_EQ(program.inputs[1].usage, InputUsage::None);
}

TEST(ShaderAssembler, ReadsPixelShaderModifiers) {
    Instruction dot = only("ps.1.4\ndp3_sat r1.rgb, r0_bx2, 1-v0.a");
    EXPECT_TRUE(dot.saturate);
    EXPECT_EQ(dot.dest.mask, 0x7);
    EXPECT_EQ(dot.src[0].modifier, SourceModifier::Bx2);
    EXPECT_TRUE(dot.src[1].complement);
    // The alpha component has number 3 and is repeated, just as a single x, y, z or w would be.
    EXPECT_EQ(dot.src[1].swizzle, (std::array<uint8_t, 4>{{3, 3, 3, 3}}));
    Instruction scaled = only("ps.1.4\nmul_x2 r0, r1.rgb_bias, -c2");
    // The scale is held as a power of two, so _x2 gives a shift of 1.
    EXPECT_EQ(scaled.shift, 1);
    EXPECT_EQ(scaled.src[0].modifier, SourceModifier::Bias);
    EXPECT_TRUE(scaled.src[1].negate);

    ShaderProgram program;
    std::string error;
    ASSERT_TRUE(
        assembleShader("ps.1.4\ndef  c2, 0.5000f, 1, -2, 0.25\ntexld r1, t0\ntexcrd r2.rgb, t1\n"
                       "phase\ntexld r0, r2\nmul r0, r0, r1",
                       program, error))
        << error;
    EXPECT_EQ(program.pixelConstants[2], (std::array<float, 4>{{0.5f, 1, -2, 0.25f}}));
    EXPECT_TRUE(program.pixelConstantDefined[2]);
    // The destination register of texld selects the stage: r1 and r0 set bits 1 and 0, giving 3.
    // The texcrd into r2 samples nothing and sets no bit.
    EXPECT_EQ(program.sampledStages, 0x3u);
    // The phase marker is counted as an instruction, while the def line only fills a constant: two
    // texld, one texcrd, one phase and one mul make 5.
    EXPECT_EQ(program.code.size(), 5u);
}

// Each broken text fails with a message naming the line and the fault.
TEST(ShaderAssembler, RejectsBrokenShadersWithTheirLine) {
    struct Bad {
        const char* text;
        const char* message;
    };
    // Several limits depend on the shader kind: rsq is refused in a pixel shader, texld in a
    // vertex shader, and r6 is already out of range for ps.1.4. Write masks must keep the order x,
    // y, z, w without repeats, so .yx and .xx both fail. For relative constants the fixed offset
    // is checked by itself, which rules out 96. Reading texture coordinates from r1 fails here
    // because no phase line comes before it.
    const Bad cases[] = {
        {"", "no version line"},
        {"vs.2.0\nmov r0, v0", "line 1: unsupported version"},
        {"vs.1.1\nfoo r0, v0", "line 2: unknown instruction 'foo'"},
        {"vs.1.1\nmov r0", "needs 2 operands"},
        {"vs.1.1\nadd r0, v0", "needs 3 operands"},
        {"vs.1.1\nmov r12, v0", "no register 'r12'"},
        {"vs.1.1\nmov r0, c96", "no register 'c96'"},
        {"vs.1.1\nmov r0, c[a0.x + 96]", "no register"},
        {"vs.1.1\nmov r0, c[a0.y]", "bad constant index"},
        {"vs.1.1\nmov v0, r0", "cannot be written"},
        {"vs.1.1\nmov r0, oPos", "cannot be read"},
        {"vs.1.1\nmov r0.yx, v0", "bad write mask"},
        {"vs.1.1\nmov r0.xx, v0", "bad write mask"},
        {"vs.1.1\nmov r0, v0.xq", "bad swizzle"},
        {"vs.1.1\nmov a0.y, v0", "only a0.x"},
        {"vs.1.1\nmov r0, 1-v0", "complement needs a pixel shader"},
        {"vs.1.1\nmov_sat r0, v0", "modifiers need a pixel shader"},
        {"vs.1.1\ntexld r0, t0", "unknown instruction 'texld'"},
        {"vs.1.1\ndcl_tangent v0", "unknown declaration"},
        {"ps.1.4\nrsq r0, r1", "unknown instruction 'rsq'"},
        {"ps.1.4\nmov r6, r0", "no register 'r6'"},
        {"ps.1.4\nmov r0, t0_foo", "unknown source modifier"},
        {"ps.1.4\nmul_x3 r0, r0, r0", "unknown instruction modifier"},
        {"ps.1.4\ntexld r0, r1", "texture coordinates come from a t register"},
        {"ps.1.4\nphase\nphase", "a second phase"},
        {"ps.1.4\ndef c9, 1, 1, 1, 1", "no constant register"},
        {"ps.1.4\ndef c1, 1, x, 1, 1", "not a number 'x'"},
        {"ps.1.4\nmov oPos, r0", "unknown register"},
    };
    for (const Bad& bad : cases) {
        ShaderProgram program;
        std::string error;
        EXPECT_FALSE(assembleShader(bad.text, program, error)) << bad.text;
        EXPECT_NE(error.find(bad.message), std::string::npos) << bad.text << " gave: " << error;
    }
}

} // namespace
