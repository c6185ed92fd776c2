#include "ShaderTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Registers: WORLD c0, VIEWPROJ c4, longueur c8, Light c9, Decal c10, zero
// c11, one c12, half c13, trigo_mod c14, trigo_cst c15. Variables: tPos r0,
// tNorm r1, u r2, s r3, u1 r4.
TEST(LogoScripts, RaysScriptPushesVerticesAlongTheLight) {
    ShaderCompiler compiler;
    std::string script = fixture("logo_rays.txt");
    ASSERT_NE(script, "");
    ASSERT_TRUE(compiler.parse(script, kAllCaps)) << compiler.error();
    std::string effect = compiler.generate();
    EXPECT_EQ(compiler.error(), "");
    Lines expected = {"m4x4 r0,v0,c0", "m3x3 r1,v3,c0", "mov r1.w,c15.x",  "sub r2,r0,c9",
                      "dp3 r5,r2,r1",  "sge r3,r5,c11", "mov r6,r0",       "dp3 r9,r2,r2",
                      "rsq r10,r9.w",  "mul r8,r2,r10", "mul r7,r3,r8",    "mul r5,c8,r7",
                      "add r6,r6,r5",  "mov r4,r6",     "m4x4 oPos,r4,c4", "sub oD0,c13,r3",
                      "mov oT0,v7"};
    EXPECT_EQ(vertexCode(effect, 0), expected);
    EXPECT_EQ(vertexCode(effect, 1), expected);
    Lines lines = trimmedLines(effect);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "CullMode = Ccw;"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "CullMode = Cw;"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "SrcBlend = SrcAlpha;"), 2);
}

// Registers: WORLD c0, VIEWPROJ c4, zero c8, one c9, half c10, alpha c11,
// color c12, trigo_cst c14. Variables: tPos r0, tNorm r1, c r2.
TEST(LogoScripts, TubeScriptMapsTheWorldNormal) {
    ShaderCompiler compiler;
    std::string script = fixture("logo_tube.txt");
    ASSERT_NE(script, "");
    ASSERT_TRUE(compiler.parse(script, kAllCaps)) << compiler.error();
    std::string effect = compiler.generate();
    EXPECT_EQ(compiler.error(), "");
    EXPECT_EQ(
        vertexCode(effect),
        (Lines{"m4x4 r0,v0,c0", "m3x3 r1,v3,c0", "mov r1.w,c14.x", "m4x4 oPos,r0,c4", "mov r2,c12",
               "mul oD0,c11,r2", "mov oD0.w,c9.x", "mov r4.x,c10.x", "mul r3.x,c10.x,r1.x",
               "add r4.x,r4.x,r3.x", "mov oT0.x,r4.x", "mov r4.x,c10.x", "mul r3.x,c10.x,r1.y",
               "add r4.x,r4.x,r3.x", "mov oT0.y,r4.x"}));
    Lines lines = trimmedLines(effect);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Texture[0] = <tex>;"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "VertexShaderConstant1[10] = "
                        "{ 0.5000f,0.0000f,0.0000f,0.0000f };"),
              lines.end());
}

} // namespace
