/*
 * Checks the parser that turns effect text into a plain description of parameters, techniques and
 * passes. One complete sample is read and its result is compared piece by piece. Then a table of
 * broken texts must each fail with a message that contains the expected words. The parser delivers
 * names, numbers and shader source; the shaders remain text at this stage.
 */
#include "device/effect/EffectText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The sample mixes every form of value the first test checks: a parameter in angle brackets, a
// word, a decimal and a hexadecimal number, and a list of floats. The second pass has a state and
// no shaders, to show that these are optional.
const char* const kText = R"(TEXTURE tex;
MATRIX WORLD;
VECTOR Light;

TECHNIQUE T0
{
  PASS P0
  {
    Texture[0] = <tex>;
    ColorOp[0] = Modulate;
    TexCoordIndex[0] = 0;
    AlphaRef = 0x80;
    VertexShaderConstant4[0] = <WORLD>;
    VertexShaderConstant1[9] = <Light>;
    VertexShaderConstant1[14] = { 3.1416f,-0.1592f,6.2832f,4.7124f };
    VertexShader =
    decl
    {
    }
    asm
    {
      vs.1.1
      m4x4 oPos,v0,c0
    };
    PixelShader =
    asm
    {
      ps.1.4
      texld r0, t0
    };
  }
  PASS P1
  {
    CullMode = Cw;
  }
}
)";

TEST(EffectText, ReadsDeclarationsPassesAndBindings) {
    EffectDescription effect;
    std::string error;
    ASSERT_TRUE(parseEffectText(kText, effect, error)) << error;
    ASSERT_EQ(effect.parameters.size(), 3u);
    EXPECT_EQ(effect.parameters[0].name, "tex");
    EXPECT_EQ(effect.parameters[0].type, ParameterType::Texture);
    EXPECT_EQ(effect.parameters[1].type, ParameterType::Matrix);
    EXPECT_EQ(effect.parameters[2].type, ParameterType::Vector);
    ASSERT_EQ(effect.techniques.size(), 1u);
    ASSERT_EQ(effect.techniques[0].passes.size(), 2u);
    const EffectPass& pass = effect.techniques[0].passes[0];
    // Constant bindings and shaders are kept apart from the states, so only the four plain
    // assignments count here.
    ASSERT_EQ(pass.states.size(), 4u);
    EXPECT_EQ(pass.states[0].name, "Texture");
    EXPECT_EQ(pass.states[0].index, 0);
    EXPECT_EQ(pass.states[0].value.kind, EffectStateValue::Kind::Parameter);
    EXPECT_EQ(pass.states[0].value.text, "tex");
    EXPECT_EQ(pass.states[1].value.text, "Modulate");
    EXPECT_EQ(pass.states[2].value.kind, EffectStateValue::Kind::Number);
    // A state written without brackets gets index -1, which keeps it distinct from an explicit
    // index 0 such as that of Texture[0].
    EXPECT_EQ(pass.states[3].index, -1);
    EXPECT_EQ(pass.states[3].value.number, 0x80u);
    ASSERT_EQ(pass.constants.size(), 3u);
    // The digit at the end of the statement name gives the number of registers and the bracket
    // gives the first one, so WORLD covers registers 0 to 3.
    EXPECT_EQ(pass.constants[0].registerCount, 4);
    EXPECT_EQ(pass.constants[0].parameter, "WORLD");
    EXPECT_EQ(pass.constants[1].firstRegister, 9);
    EXPECT_EQ(pass.constants[2].values, (std::vector<float>{3.1416f, -0.1592f, 6.2832f, 4.7124f}));
    // The shader body is searched for a line instead of being compared whole, so the test does not
    // depend on the white space kept around it.
    EXPECT_NE(pass.vertexShader.find("m4x4 oPos,v0,c0"), std::string::npos);
    EXPECT_NE(pass.pixelShader.find("texld r0, t0"), std::string::npos);
    const EffectPass& second = effect.techniques[0].passes[1];
    EXPECT_TRUE(second.vertexShader.empty());
    EXPECT_EQ(second.states[0].value.text, "Cw");
}

TEST(EffectText, RejectsBrokenTextWithItsLine) {
    struct Bad {
        std::string text;
        const char* message;
    };
    const Bad cases[] = {
        {"FLOAT x;", "line 1: unknown declaration 'FLOAT'"},
        {"VECTOR a;\nVECTOR a;", "line 2: parameter 'a' declared twice"},
        {"VECTOR 3;", "bad parameter name"},
        {"VECTOR a", "expected ';'"},
        {"TECHNIQUE T { STEP", "expected 'PASS' or '}'"},
        {"TECHNIQUE T { PASS P { ZEnable True; } }", "expected '=' after 'ZEnable'"},
        {"TECHNIQUE T { PASS P { ColorOp[x] = Add; } }", "bad index 'x'"},
        {"TECHNIQUE T { PASS P { ZEnable = ; } }", "bad state value ';'"},
        {"TECHNIQUE T { PASS P { ZEnable = 0x1g; } }", "bad number"},
        {"TECHNIQUE T { PASS P { VertexShaderConstant9[0] = <a>; } }", "bad constant binding"},
        {"TECHNIQUE T { PASS P { VertexShaderConstant1[0] = { 1, b }; } }",
         "bad constant value 'b'"},
        {"TECHNIQUE T { PASS P { VertexShaderConstant1[0] = 5; } }",
         "expected a parameter or values"},
        {"TECHNIQUE T { PASS P { VertexShader = asm { vs.1.1 ", "without its '}'"},
        {"TECHNIQUE T { PASS P { PixelShader = decl { } asm { }; } }", "expected 'asm'"},
        {"TECHNIQUE T { PASS P {\n\n Texture[0] = <tex; } }", "line 3: expected '>'"},
    };
    for (const Bad& bad : cases) {
        EffectDescription effect;
        std::string error;
        EXPECT_FALSE(parseEffectText(bad.text, effect, error)) << bad.text;
        EXPECT_NE(error.find(bad.message), std::string::npos) << bad.text << " gave: " << error;
    }
}

} // namespace
