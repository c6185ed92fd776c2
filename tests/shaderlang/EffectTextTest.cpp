/*
 * Feeds small shader descriptions through the compiler and compares the effect text that comes
 * out. One test pins the complete text including its indentation; the others cut out the part they
 * are about, such as the render states, the vertex code or the pixel shader, and compare trimmed
 * lines. The capability flags passed along with a source decide which of its techniques is
 * written.
 */
#include "ShaderTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// The texture is declared before the matrix although the source names it second. The matrix fills
// registers c0 to c3, as m4x4 reads four of them, so the built-in constants start at c4. The
// comparison is exact: blank lines and the spaces on them count.
TEST(EffectText, OneTechniqueExampleLineByLine) {
    std::string effect = effectOf("[DEFINES]\n\tMATRIX mWVP;\n\tTEXTURE tex;\n"
                                  "[VERTEXFORMAT] XYZ TEX0\n"
                                  "[TECHNIQUE]\n[PASS0]\n"
                                  "[POSITION] oPos=iPos*4mWVP;\n"
                                  "[MAPPING0] oTexture0=iTexture0;\n");
    EXPECT_EQ(effect, "TEXTURE tex;\n"
                      "MATRIX mWVP;\n"
                      "\n"
                      "TECHNIQUE T0\n"
                      "{\n"
                      "  \n"
                      "  PASS P0\n"
                      "  {\n"
                      "    \n"
                      "    \n"
                      "    VertexShaderConstant4[0] = <mWVP>;\n"
                      "    VertexShaderConstant1[4] = { 3.1416f,0.1592f,6.2832f,4.7124f };\n"
                      "    VertexShaderConstant1[5] = { 0.0000f,1.5708f,1.0000f,3.1416f };\n"
                      "    VertexShaderConstant1[6] = { 0.1667f,0.0083f,0.0002f,0.0000f };\n"
                      "    VertexShaderConstant1[7] = { 0.3333f,0.1333f,0.0540f,0.0000f };\n"
                      "    VertexShaderConstant1[8] = { -0.3333f,0.2000f,-0.1429f,0.0000f };\n"
                      "    VertexShaderConstant1[9] = { 2.0000f,3.0000f,4.0000f,5.0000f };\n"
                      "    VertexShaderConstant1[10] = { 6.0000f,7.0000f,8.0000f,9.0000f };\n"
                      "    \n"
                      "    VertexShader =\n"
                      "    decl\n"
                      "    {\n"
                      "    }\n"
                      "    asm\n"
                      "    {\n"
                      "      vs.1.1\n"
                      "      dcl_position v0\n"
                      "      dcl_texcoord0 v7\n"
                      "      m4x4 oPos,v0,c0\n"
                      "      mov oT0,v7\n"
                      "    };\n"
                      "    \n"
                      "    \n"
                      "  }\n"
                      "}\n");
}

// The lines between "PASS Pn" "{" and the vertex constants.
Lines renderStateLines(const std::string& effect) {
    Lines lines = trimmedLines(effect);
    // The two lines skipped are the pass header and its opening brace, so the text must contain a
    // pass P0. The states end at the first blank line; a pass without states has that line right
    // after the brace and yields an empty list.
    auto begin = std::find(lines.begin(), lines.end(), "PASS P0") + 2;
    auto end = std::find(begin, lines.end(), "");
    return Lines(begin, end);
}

// The source order is deliberately different from the output order. Plain states come first, in an
// order of the compiler's own, then the three lines of Stencil Equal_One, then the five of
// RenderTarget Both. ZWriteEnable therefore appears twice, with the value from RenderTarget last,
// and the unknown word Undefined leaves no line.
TEST(EffectText, RenderStatesInRecordOrderThenStencilThenRenderTarget) {
    std::string effect = effectOf("[DEFINES] TEXTURE tex;\n[TECHNIQUE]\n[RENDER_STATE]\n"
                                  "RenderTarget Both Stencil Equal_One Dither True\n"
                                  "AlphaRef 0x80 Texture[2] tex ZBufferWrite True Undefined x");
    EXPECT_EQ(renderStateLines(effect),
              (Lines{"Texture[2] = <tex>;", "ZWriteEnable = True;", "AlphaRef = 0x80;",
                     "DitherEnable = True;", "StencilRef = 0x1;", "StencilFunc = Equal;",
                     "StencilPass = Replace;", "ZWriteEnable = False;", "StencilEnable = True;",
                     "StencilZFail = Keep;", "StencilFail = Keep;", "ShadeMode = Gouraud;"}));
}

// One macro state and the lines it expands to, in order. The words are placed directly behind
// [RENDER_STATE], so they hold name and value pairs as a source would.
struct MacroStateCase {
    const char* words;
    Lines lines;
};

class MacroStates : public ::testing::TestWithParam<MacroStateCase> {};

TEST_P(MacroStates, WriteTheirLines) {
    std::string effect = effectOf(std::string("[TECHNIQUE] [RENDER_STATE] ") + GetParam().words);
    EXPECT_EQ(renderStateLines(effect), GetParam().lines);
}

// RenderTarget and Stencil each expand to several device states depending on their value. The last
// case gives both a value that has no expansion, which must produce no lines at all.
INSTANTIATE_TEST_SUITE_P(
    EffectText, MacroStates,
    ::testing::Values(
        MacroStateCase{"Stencil Increment",
                       {"StencilRef = 0x1;", "StencilMask = 0xffffffff;",
                        "StencilWriteMask = 0xffffffff;", "StencilPass = Incr;"}},
        MacroStateCase{"Stencil Not_Zero",
                       {"StencilRef = 0x0;", "StencilFunc = NotEqual;", "StencilPass = Replace;"}},
        MacroStateCase{"RenderTarget Stencil_NoZTest",
                       {"AlphaBlendEnable = True;", "SrcBlend = Zero;", "DestBlend = One;",
                        "StencilFunc = Always;", "StencilZFail = Replace;", "StencilFail = Keep;",
                        "ZWriteEnable = False;", "StencilEnable = True;", "ShadeMode = Flat;"}},
        MacroStateCase{"RenderTarget Render",
                       {"ZWriteEnable = True;", "StencilEnable = False;", "ShadeMode = Gouraud;"}},
        MacroStateCase{"RenderTarget ZBuffer",
                       {"AlphaBlendEnable = True;", "SrcBlend = Zero;", "DestBlend = One;",
                        "ZWriteEnable = True;"}},
        MacroStateCase{"RenderTarget True Stencil Modulate", {}}));

// A set of capability flags and the single render state line that identifies the chosen technique.
// For the fallback technique that line is an alpha test state, not a cull mode.
struct TechniqueChoice {
    int flags;
    const char* cull;
};

class TechniqueChoices : public ::testing::TestWithParam<TechniqueChoice> {};

// Each technique sets a different state, so the line found tells which one was written. They are
// tried in source order and the first whose requirements are all met wins, which is why the
// demanding ones stand first and the one without requirements last.
TEST_P(TechniqueChoices, FirstTechniqueTheDeviceMeets) {
    std::string effect = effectOf("[TECHNIQUE] SHADERS [RENDER_STATE] CULL CW\n"
                                  "[TECHNIQUE] MULTITEXTURE DOT3 [RENDER_STATE] CULL CCW\n"
                                  "[TECHNIQUE] MULTITEXTURE [RENDER_STATE] CULL NONE\n"
                                  "[TECHNIQUE] [RENDER_STATE] ALPHATEST TRUE\n",
                                  0x10002 | GetParam().flags);
    EXPECT_EQ(renderStateLines(effect), Lines{GetParam().cull});
}

// The cases show that SHADERS needs 0x2000, MULTITEXTURE 0x800 and DOT3 0x1000. With 0x1000 alone
// the DOT3 technique is still passed over, because it asks for MULTITEXTURE as well, and the
// choice falls through to the last one.
INSTANTIATE_TEST_SUITE_P(EffectText, TechniqueChoices,
                         ::testing::Values(TechniqueChoice{0x2000 | 0x800 | 0x1000,
                                                           "CullMode = Cw;"},
                                           TechniqueChoice{0x2000, "CullMode = Cw;"},
                                           TechniqueChoice{0x800 | 0x1000, "CullMode = Ccw;"},
                                           TechniqueChoice{0x800, "CullMode = None;"},
                                           TechniqueChoice{0x1000, "AlphaTestEnable = True;"},
                                           TechniqueChoice{0, "AlphaTestEnable = True;"}));

TEST(EffectText, NoQualifyingTechniqueLeavesOnlyTheDeclarations) {
    // The flags lack 0x2000, so the only technique is rejected and no TECHNIQUE block is written.
    // The texture again precedes the vector, and the CONST gets no declaration.
    EXPECT_EQ(effectOf("[DEFINES] VECTOR v; TEXTURE t; CONST k=1;\n[TECHNIQUE] SHADERS\n"
                       "[POSITION] oPos=iPos;",
                       0x10002),
              "TEXTURE t;\nVECTOR v;\n");
}

// Pass 0 defines position, mapping and a pixel shader, pass 1 adds only a diffuse block and pass 2
// replaces only the position, so each later pass depends on what came before it.
const char* const kThreePasses =
    "[DEFINES] MATRIX m; PSCONST half=0.5,0.5,0.5,0.5; PSCONST one=1;\n"
    "[VERTEXFORMAT] XYZ NORMAL TEX0\n[TECHNIQUE]\n"
    "[PASS0] [POSITION] oPos=iPos*4m; [MAPPING0] oTexture0=iTexture0;"
    " [SHADER] Out=sample(0,Tex0)*half;\n"
    "[PASS1] [DIFFUSE] oDiffuse=iNorm;\n"
    "[PASS2] [POSITION] oPos=iPos;\n";

TEST(EffectText, LaterPassesInheritMissingVertexBlocks) {
    std::string effect = effectOf(kThreePasses);
    // Inheritance accumulates: pass 2 takes its diffuse code from pass 1 and its mapping from pass
    // 0, while its own position replaces the matrix transform. Inherited or not, the code comes
    // out in the order position, diffuse, mapping.
    EXPECT_EQ(vertexCode(effect, 0), (Lines{"m4x4 oPos,v0,c0", "mov oT0,v7"}));
    EXPECT_EQ(vertexCode(effect, 1), (Lines{"m4x4 oPos,v0,c0", "mov oD0,v3", "mov oT0,v7"}));
    EXPECT_EQ(vertexCode(effect, 2), (Lines{"mov oPos,v0", "mov oD0,v3", "mov oT0,v7"}));
}

TEST(EffectText, OnlyPassesWithAShaderBlockHaveAPixelShader) {
    Lines lines = trimmedLines(effectOf(kThreePasses));
    // Unlike the vertex blocks, the pixel shader of pass 0 is not inherited by the passes after
    // it.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "PixelShader ="), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "VertexShaderConstant4[0] = <m>;"), 3)
        << "every pass binds every vertex constant";
    auto pixel = std::find(lines.begin(), lines.end(), "PixelShader =");
    // Both pixel constants are defined although the shader reads only c0, and the components
    // missing from one=1 are filled with 0.
    EXPECT_EQ(Lines(pixel, pixel + 12),
              (Lines{"PixelShader =", "asm", "{", "ps.1.4", "",
                     "def  c0, 0.5000,0.5000,0.5000,0.5000", "def  c1, 1.0000,0.0000,0.0000,0.0000",
                     "", "texld r0,t0", "mul r0,r0,c0", "};", ""}));
}

TEST(EffectText, InputDeclarationsFollowTheVertexFormat) {
    struct Case {
        const char* format;
        Lines declarations;
    };
    // Registers belong to the kind of input, not to its place in the format, so the shuffled words
    // of the first case still come out sorted, with TEX1 in v8 and TEX2 in v9. MORPH switches to
    // another layout: v1 holds a second position instead of the blend weight, v4 a second normal,
    // and DIFFUSE adds no colour declaration.
    for (const Case& c :
         {Case{"TEX2 SPECULAR DIFFUSE NORMAL BLEND XYZ TEX1",
               {"dcl_position v0", "dcl_blendweight v1", "dcl_blendindices v2", "dcl_normal v3",
                "dcl_color0 v5", "dcl_color1 v6", "dcl_texcoord1 v8", "dcl_texcoord2 v9"}},
          Case{"XYZ DIFFUSE MORPH",
               {"dcl_position0 v0", "dcl_position1 v1", "dcl_normal0 v3", "dcl_normal1 v4",
                "dcl_texcoord v7"}}}) {
        Lines lines =
            trimmedLines(effectOf(std::string("[VERTEXFORMAT] ") + c.format + "\n[TECHNIQUE]"));
        auto begin = std::find(lines.begin(), lines.end(), "vs.1.1") + 1;
        // The technique has no blocks, so the closing brace must follow the declarations directly.
        // Comparing one line more than the declarations catches a surplus one.
        EXPECT_EQ(Lines(begin, begin + c.declarations.size() + 1), [&] {
            Lines expected = c.declarations;
            expected.push_back("};");
            return expected;
        }()) << c.format;
    }
}

// The source is parsed once and generated twice, so the second run works on whatever the first
// left behind in the compiler. A macro with a local variable is used so that its expansion is
// repeated too.
TEST(EffectText, GeneratingTwiceGivesTheSameText) {
    ShaderCompiler compiler;
    compiler.parse("[MACROS]\ntwice(p){t=p+p;t}\n[TECHNIQUE] [POSITION] oPos=twice(iPos);",
                   kAllCaps);
    std::string first = compiler.generate();
    EXPECT_EQ(compiler.generate(), first);
}

} // namespace
