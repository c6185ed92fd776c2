/*
 * Parses small scripts and inspects the resulting ShaderScript: constants with their registers,
 * techniques, passes, code blocks and render states. Two kinds of failure are kept apart. A bad
 * render state makes parse return false but leaves a script from which generate still writes text,
 * whereas a broken limit or unreadable code leaves generate with an empty string. Position matters
 * throughout, because a section belongs to the technique and pass opened before it.
 */
#include "ShaderTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct Register {
    std::string name;
    int first;
    VertexConstantKind kind;
};

// A matrix takes four registers and the other kinds one, so mWorld fills 0 to 3, vLight is 4,
// mBones0 starts at 5 and mBones1 at 9. Textures and pixel constants go to their own lists and use
// up no vertex register. The built-in vectors follow the script's last constant, k at 14.
TEST(ScriptParser, DefinitionsTakeRegistersInOrderAndArraysSpreadOverNames) {
    ShaderCompiler compiler;
    ASSERT_TRUE(compiler.parse("[defines] Matrix mWorld; VECTOR vLight; MATRIX mBones[2];\n"
                               "DWORD count; Const k=1,2; TEXTURE tex=file.png; PSCONST p=0.5;",
                               kAllCaps));
    const ShaderScript& script = compiler.script();
    std::vector<Register> expected = {{"mWorld", 0, VertexConstantKind::Matrix},
                                      {"vLight", 4, VertexConstantKind::Vector},
                                      {"mBones0", 5, VertexConstantKind::Matrix},
                                      {"mBones1", 9, VertexConstantKind::Matrix},
                                      {"count", 13, VertexConstantKind::Dword},
                                      {"k", 14, VertexConstantKind::Vector},
                                      {"trigo_mod", 15, VertexConstantKind::Vector},
                                      {"trigo_cst", 16, VertexConstantKind::Vector},
                                      {"trigo_cst2", 17, VertexConstantKind::Vector},
                                      {"trigo_cst3", 18, VertexConstantKind::Vector},
                                      {"trigo_cst4", 19, VertexConstantKind::Vector},
                                      {"multipliers1", 20, VertexConstantKind::Vector},
                                      {"multipliers2", 21, VertexConstantKind::Vector}};
    // Stops on a size mismatch, since the loop and the fixed indices after it could otherwise read
    // past the end.
    ASSERT_EQ(script.vertexConstants.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(script.vertexConstants[i].name, expected[i].name);
        EXPECT_EQ(script.vertexConstants[i].firstRegister, expected[i].first) << expected[i].name;
        EXPECT_EQ(script.vertexConstants[i].kind, expected[i].kind) << expected[i].name;
    }
    // Entry 5 is k=1,2, whose missing components become zero; entry 8 is trigo_cst2. Vertex values
    // carry an f suffix, pixel values do not.
    EXPECT_EQ(script.vertexConstants[5].value, "1.0000f,2.0000f,0.0000f,0.0000f");
    EXPECT_EQ(script.vertexConstants[8].value, "0.1667f,0.0083f,0.0002f,0.0000f");
    ASSERT_EQ(script.textures, std::vector<std::string>{"tex"});
    ASSERT_EQ(script.pixelConstants.size(), 1u);
    EXPECT_EQ(script.pixelConstants[0].value, "0.5000,0.0000,0.0000,0.0000");
}

TEST(ScriptParser, HeadersAndKeywordsIgnoreCase) {
    // The word bogus names no vertex format and is skipped without failing the parse.
    ShaderCompiler compiler;
    ASSERT_TRUE(compiler.parse("[technique] shaders\n[Technique] multiTexture dot3\n"
                               "[vertexformat] xyz Normal TEX0 tex2 blend morph bogus\n"
                               "[pass1] [diffuse] oDiffuse=iDiffuse;",
                               kAllCaps));
    const ShaderScript& script = compiler.script();
    EXPECT_EQ(script.techniqueCount, 2);
    EXPECT_EQ(script.techniques[0].requirements, kRequiresShaders);
    EXPECT_EQ(script.techniques[1].requirements, kRequiresMultitexture | kRequiresDot3);
    EXPECT_EQ(script.vertexFormat,
              kFormatXyz | kFormatNormal | kFormatTex0 | kFormatTex2 | kFormatBlend | kFormatMorph);
    // The script opens [pass1] without [pass0], and the count is still 2: it covers the index
    // used, not the number of headers.
    EXPECT_EQ(script.techniques[1].passCount, 2);
    EXPECT_EQ(script.techniques[1].passes[1].blocks[kBlockDiffuse], "oDiffuse=iDiffuse");
}

TEST(ScriptParser, CodeBlocksLoseWhitespaceAndEndAtTheNextHeader) {
    ShaderCompiler compiler;
    ASSERT_TRUE(compiler.parse("[TECHNIQUE]\n[PASS0]\n[POSITION]\n\ttPos = iPos * 4 W;\r\n"
                               "\toPos=tPos;\n[MAPPING0]\n oTexture0=iTexture0;\n"
                               "[POSITION] oPos=iPos;",
                               kAllCaps));
    // The second [POSITION] has no pass header of its own and so still belongs to PASS0. Stored
    // code has lost its spaces and the semicolon after the last statement.
    const ShaderPass& pass = compiler.script().techniques[0].passes[0];
    EXPECT_EQ(pass.blocks[kBlockPosition], "oPos=iPos") << "a later block replaces the earlier";
    EXPECT_EQ(pass.blocks[kBlockMapping0], "oTexture0=iTexture0");
    EXPECT_FALSE(pass.blocks[kBlockDiffuse].has_value());
}

// Guards against a count carried over from the previous technique, which would report 2 for both.
TEST(ScriptParser, EachTechniqueCountsItsOwnPasses) {
    ShaderCompiler compiler;
    compiler.parse("[TECHNIQUE] [PASS0] [POSITION] oPos=iPos; [PASS1] [DIFFUSE] oDiffuse=iDiffuse;"
                   "[TECHNIQUE] [PASS0] [POSITION] oPos=iPos;",
                   kAllCaps);
    EXPECT_EQ(compiler.script().techniques[0].passCount, 2);
    EXPECT_EQ(compiler.script().techniques[1].passCount, 1);
}

TEST(ScriptParser, BlocksBeforeAnyTechniqueHeaderBelongToTheFirstTechnique) {
    // The early block is stored in technique 0 while the count stays 0. The first [TECHNIQUE]
    // header then opens that same slot without clearing it.
    ShaderCompiler compiler;
    EXPECT_TRUE(compiler.parse("[POSITION] oPos=iPos;", kAllCaps));
    EXPECT_EQ(compiler.script().techniqueCount, 0) << "no header, no technique";
    EXPECT_TRUE(compiler.parse("[POSITION] oPos=iPos; [TECHNIQUE] SHADERS", kAllCaps));
    EXPECT_EQ(compiler.script().techniques[0].passes[0].blocks[kBlockPosition], "oPos=iPos");
}

struct RenderStateCase {
    const char* words;
    int entry;
    int value;
};

class RenderStateValues : public ::testing::TestWithParam<RenderStateCase> {};

TEST_P(RenderStateValues, AreStoredInTheirEntry) {
    ShaderCompiler compiler;
    ASSERT_TRUE(
        compiler.parse(std::string("[TECHNIQUE] [RENDER_STATE] ") + GetParam().words, kAllCaps))
        << compiler.error();
    EXPECT_EQ(compiler.script().techniques[0].passes[0].renderStates.states[GetParam().entry],
              GetParam().value);
}

// Anything after the two hexadecimal digits is ignored, so 0x8fzz stores 0x8f, which is 143. Other
// values are words stored as numbers, such as 515 for Cw. Words that name no state are skipped,
// which is how the last row still reaches Cull.
INSTANTIATE_TEST_SUITE_P(
    ShaderScript, RenderStateValues,
    ::testing::Values(RenderStateCase{"ALPHAREF 0x80", 37, 128},
                      RenderStateCase{"alpharef 0x8fzz", 37, 0x8f},
                      RenderStateCase{"Dither True", 39, 508},
                      RenderStateCase{"ColorOp[2] dot3", 14, 503},
                      RenderStateCase{"TextureCoordinate[3] TexCoo2", 27, 529},
                      RenderStateCase{"ZBias Offset_7", 33, 556},
                      RenderStateCase{"RenderTarget Stencil_NoZTest", kRenderTargetEntry, 533},
                      RenderStateCase{"Stencil Gequal_One", kStencilEntry, 544},
                      RenderStateCase{"Unknown Word Cull Cw", 40, 515}));

TEST(ScriptParser, TextureBindingNamesADefinedTextureIgnoringCase) {
    ShaderCompiler compiler;
    ASSERT_TRUE(compiler.parse("[DEFINES] TEXTURE a; TEXTURE Env;\n"
                               "[TECHNIQUE] [RENDER_STATE] Texture[15] env texture[0] A",
                               kAllCaps));
    // A slot holds the texture's position among the definitions, so env is 1 and A is 0; -1 marks
    // a slot without a binding.
    const RenderStateRecord& record = compiler.script().techniques[0].passes[0].renderStates;
    EXPECT_EQ(record.textures[15], 1);
    EXPECT_EQ(record.textures[0], 0);
    EXPECT_EQ(record.textures[1], -1);
}

struct RenderStateErrorCase {
    const char* words;
    const char* error;
};

class RenderStateErrors : public ::testing::TestWithParam<RenderStateErrorCase> {};

// The bad words follow a valid CULL CCW in PASS1. The section is dropped as a whole, so even that
// state stays undefined, and so does PASS2 although its own words are readable. PASS0 was finished
// before the error and keeps 515.
TEST_P(RenderStateErrors, DropTheSectionAndEveryLaterOne) {
    ShaderCompiler compiler;
    std::string script = std::string("[DEFINES] TEXTURE tex;\n[TECHNIQUE]\n"
                                     "[PASS0] [RENDER_STATE] CULL CW\n"
                                     "[PASS1] [RENDER_STATE] CULL CCW ") +
                         GetParam().words +
                         "\n[PASS2] [RENDER_STATE] CULL NONE\n[PASS3] [POSITION] oPos=iPos;";
    EXPECT_FALSE(compiler.parse(script, kAllCaps));
    EXPECT_EQ(compiler.error(), GetParam().error);
    const ShaderTechnique& technique = compiler.script().techniques[0];
    EXPECT_EQ(technique.passes[0].renderStates.states[40], 515) << "earlier sections stay";
    EXPECT_EQ(technique.passes[1].renderStates.states[40], kUndefinedValue);
    EXPECT_EQ(technique.passes[2].renderStates.states[40], kUndefinedValue);
    EXPECT_EQ(trimmedLines(compiler.generate())[0], "TEXTURE tex;")
        << "the rest of the script is still used";
}

// The message quotes the failing word as spelled in the script: the value if it is unreadable, the
// state name if its index is bad or no value follows. Texture slots end at 15, so 16 is refused.
// ALPHAREF needs 0x and two digits, which rules out both 128 and 0x8.
INSTANTIATE_TEST_SUITE_P(
    ShaderScript, RenderStateErrors,
    ::testing::Values(RenderStateErrorCase{"ALPHAREF 128", "Error: RS:'128'"},
                      RenderStateErrorCase{"ALPHAREF 0x8", "Error: RS:'0x8'"},
                      RenderStateErrorCase{"BLEND maybe", "Error: RS:'maybe'"},
                      RenderStateErrorCase{"TEXTURE[16] tex", "Error: RS:'TEXTURE[16]'"},
                      RenderStateErrorCase{"Texture[x] tex", "Error: RS:'Texture[x]'"},
                      RenderStateErrorCase{"Texture[1] other", "Error: RS:'other'"},
                      RenderStateErrorCase{"Texture[1]", "Error: RS:'Texture[1]'"},
                      RenderStateErrorCase{"ZFUNC", "Error: RS:'ZFUNC'"}));

struct RejectedScript {
    std::string name;
    std::string script;
    std::string error;
};

// Numbers the copies so that each declares a new name: "MATRIX m" with a count of 2 gives " MATRIX
// m0; MATRIX m1;". A count of zero gives an empty string.
std::string repeated(const std::string& text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i) {
        result += " " + text + std::to_string(i) + ";";
    }
    return result;
}

// Prints the name alone, since the longest script here runs to some 80,000 characters.
std::ostream& operator<<(std::ostream& out, const RejectedScript& rejected) {
    return out << rejected.name;
}

class RejectedScripts : public ::testing::TestWithParam<RejectedScript> {};

// A valid technique is appended so that there is code to generate; an empty result then comes from
// the rejection and not from a script with nothing in it.
TEST_P(RejectedScripts, ReportTheLimitAndProduceNoText) {
    ShaderCompiler compiler;
    std::string script = GetParam().script + "\n[TECHNIQUE] [POSITION] oPos=iPos;";
    EXPECT_FALSE(compiler.parse(script, kAllCaps));
    EXPECT_NE(compiler.error().find(GetParam().error), std::string::npos) << compiler.error();
    EXPECT_EQ(compiler.generate(), "");
}

// 23 matrices fill registers 0 to 91, trigo_mod to trigo_cst3 take 92 to 95, and trigo_cst4 is the
// first without room. LongBlock keeps each statement near 405 characters, under the 511 allowed,
// so only the block's total of over 80,000 breaks a limit. PASS4 is a fifth pass because numbering
// starts at 0, and 1e39 exceeds the largest float, about 3.4e38. The row names become test names
// and must be unique.
INSTANTIATE_TEST_SUITE_P(
    ShaderScript, RejectedScripts,
    ::testing::Values(
        RejectedScript{"FiveTechniques",
                       "[TECHNIQUE] [TECHNIQUE] [TECHNIQUE] [TECHNIQUE] [TECHNIQUE]",
                       "more than 4 techniques"},
        RejectedScript{"FifthPass", "[TECHNIQUE] [PASS4] [POSITION] oPos=v;", "more than 4 passes"},
        RejectedScript{"RegistersFullBeforeBuiltIns", "[DEFINES]" + repeated("MATRIX m", 23),
                       "more than 96 vertex constant registers at 'trigo_cst4'"},
        RejectedScript{"HugeArray", "[DEFINES] VECTOR v[9999];", "more than 96 vertex constant"},
        RejectedScript{"BadArraySize", "[DEFINES] VECTOR v[-1];", "bad array size"},
        RejectedScript{"NinePixelConstants", "[DEFINES]" + repeated("PSCONST p", 9),
                       "more than 8 pixel constants"},
        RejectedScript{"SeventeenTextures", "[DEFINES]" + repeated("TEXTURE t", 17),
                       "more than 16 textures"},
        RejectedScript{"LongName", "[DEFINES] VECTOR " + std::string(64, 'n') + ";",
                       "longer than 63"},
        RejectedScript{"InfiniteConstant", "[DEFINES] CONST k=1e39;", "out of range"},
        RejectedScript{"LongStatement",
                       "[TECHNIQUE] [POSITION] oPos=" + std::string(600, 'a') + ";",
                       "statement longer than 511"},
        RejectedScript{"LongBlock",
                       "[TECHNIQUE] [POSITION]" + repeated("x=" + std::string(400, 'a'), 200),
                       "block longer than 65535"},
        RejectedScript{"ConditionWithoutComparison", "[TECHNIQUE] [POSITION] if(a){x=b;}",
                       "condition without > or <"},
        RejectedScript{"NestedConditional",
                       "[TECHNIQUE] [POSITION] if(a>b){if(c>d){x=b;}else{x=c;}}",
                       "nested conditional"},
        RejectedScript{"BadMacro", "[MACROS]\nbroken(p) t=p;", "unreadable macro"}),
    [](const auto& info) { return info.param.name; });

} // namespace
