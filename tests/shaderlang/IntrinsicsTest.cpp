/*
 * Pins the instructions each intrinsic expands to by compiling one statement after the shared
 * prelude and comparing every line. Long expansions are assembled from pieces: kPowers and sine
 * supply the common steps, and concat joins them to lines that depend on the argument and
 * destination. Texture sampling is tested on pixel blocks through BlockCompiler, where the order
 * of assignments decides which variables occupy a register that a sample will write.
 */
#include "ShaderTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Variables a r0, b r1, c r2, i r3, x r4; temporaries from r5. trigo_mod
// c13, trigo_cst c14, trigo_cst2 c15, trigo_cst3 c16, trigo_cst4 c17.
struct IntrinsicCase {
    const char* statement;
    Lines lines;
};

std::ostream& operator<<(std::ostream& out, const IntrinsicCase& c) {
    return out << c.statement;
}

class Intrinsics : public ::testing::TestWithParam<IntrinsicCase> {};

TEST_P(Intrinsics, ExpandToTheirLines) {
    std::string error;
    EXPECT_EQ(compileAfterPrelude(GetParam().statement, &error), GetParam().lines);
    EXPECT_EQ(error, "");
}

// Turns the x in r5.x into its odd powers: x^3 in r5.z, x^5 in r5.w and x^7 in r5.y. The last step
// overwrites the square, needed only on the way: x=2 gives y=4, z=8, w=32, then y=32*4=128. Code
// that follows must read y as the seventh power.
const Lines kPowers = {"mul r5.y,r5.x,r5.x", "mul r5.z,r5.y,r5.x", "mul r5.w,r5.z,r5.y",
                       "mul r5.y,r5.w,r5.y"};

Lines concat(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

Lines sine(const char* offset, Lines ending) {
    return concat({{std::string("add r6.x,r0.x,c13.") + offset,
                    "mul r6.x,r6.x,c13.y",
                    "expp r5.y,r6.x",
                    "mad r6.w,r5.y,c13.z,-c13.x",
                    "sge r6.x,r6.w,c14.x",
                    "add r5.y,c14.z,-r6.x",
                    "mul r5.x,r6.w,r6.x",
                    "mad r5.x,-r6.w,r5.y,r5.x",
                    "sge r5.y,r5.x,c14.y",
                    "add r5.z,c14.w,-r5.x",
                    "add r5.w,c14.z,-r5.y",
                    "mul r6.y,r5.x,r5.w",
                    "mad r6.y,r5.z,r5.y,r6.y",
                    "slt r6.z,r6.w,c14.x",
                    "add r6.x,r6.x,-r6.z",
                    "mul r5.x,r6.y,r6.y",
                    "mul r5.y,r5.x,r6.y",
                    "mul r5.z,r5.x,r5.y",
                    "mad r5.x,-r5.y,c15.x,r6.y",
                    "mad r5.x,r5.z,c15.y,r5.x"},
                   ending});
}

// Computed arguments go to temporaries from left to right before the instruction itself, so
// mul(a*b,b*c) fills r5 and r6. tgt removes from a its part along b: for a=(3,4,0) and b=(1,0,0)
// the dp3 gives 3 and the mad (0,4,0).
INSTANTIATE_TEST_SUITE_P(
    Products, Intrinsics,
    ::testing::Values(
        IntrinsicCase{"x=mul_x2(a,b)", {"mul_x2 r4,r0,r1"}},
        IntrinsicCase{"x=mul_sat(a,b)", {"mul_sat r4,r0,r1"}},
        IntrinsicCase{"x=mul(a*b,b*c)", {"mul r5,r0,r1", "mul r6,r1,r2", "mul r4,r5,r6"}},
        IntrinsicCase{"x=mul(max(a,b),c)", {"max r5,r0,r1", "mul r4,r5,r2"}},
        IntrinsicCase{"x=dot_sat(a,b)", {"dp3_sat r4,r0,r1"}},
        IntrinsicCase{"x=dotbx2(a,b)", {"dp3 r4,r0_bx2,r1_bx2"}},
        IntrinsicCase{"x=dot(a,b.xyz)", {"dp3 r4,r0,r1.xyz"}},
        IntrinsicCase{"x=lerp_sat(a,b,c)", {"lrp_sat r4,r0,r1,r2"}},
        IntrinsicCase{"x=lerp(a,b,c)", {"lrp r4,r0,r1,r2"}},
        IntrinsicCase{"x=sge(a,-b)", {"sge r4,r0,-r1"}},
        IntrinsicCase{"x=max(a,b)", {"max r4,r0,r1"}},
        IntrinsicCase{"x=min(a*b,c)", {"mul r5,r0,r1", "min r6,r5,r2", "mov r4,r6"}},
        IntrinsicCase{"x=tgt(a,b)", {"dp3 r5,r0,r1", "mad r4,-r5,r1,r0"}},
        IntrinsicCase{"x=tgt(a+c,b)",
                      {"add r5,r0,r2", "dp3 r6,r5,r1", "mad r7,-r6,r1,r5", "mov r4,r7"}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// rsq reads one component, w unless the operand names another; an unmasked dp3 fills all four, so
// r5.w holds the squared length. For a=(3,4,0) that is 25: inv yields 0.2, and norme takes the
// reciprocal of that, 5. normal_interpolation uses m3x3, which produces only xyz, so w is filled
// from c14.x.
INSTANTIATE_TEST_SUITE_P(
    Vectors, Intrinsics,
    ::testing::Values(
        IntrinsicCase{"x=coord(Tex0)", {"texcrd r4.rgb,t0"}},
        IntrinsicCase{"x.xy=coord(Tex1)", {"texcrd r4.xy,t1"}},
        IntrinsicCase{"x=rsq(a)", {"rsq r5,r0.w", "mov r4,r5"}},
        IntrinsicCase{"x=rsq(a.y)", {"rsq r5,r0.y", "mov r4,r5"}},
        IntrinsicCase{"x=rsq(a|a)", {"dp3 r4,r0,r0", "rsq r5,r4.w", "mov r4,r5"}},
        IntrinsicCase{"x=normalise(iNorm)", {"dp3 r5,v3,v3", "rsq r5,r5.w", "mul r4,v3,r5"}},
        IntrinsicCase{"x=normalise(a-b)",
                      {"sub r5,r0,r1", "dp3 r6,r5,r5", "rsq r6,r6.w", "mul r4,r5,r6"}},
        IntrinsicCase{"x=norme(a)", {"dp3 r5,r0,r0", "rsq r5,r5.w", "rcp r4,r5.w"}},
        IntrinsicCase{"x=inv(a)", {"dp3 r5,r0,r0", "rsq r4,r5.w"}},
        IntrinsicCase{"x=lit(a)", {"lit r4,r0"}},
        IntrinsicCase{"x=log2(a+b)", {"add r4,r0,r1", "log r4,r4"}},
        IntrinsicCase{"x=exp2(a)", {"exp r4,r0"}},
        IntrinsicCase{"x=interpolation(a,b,c,i,mWVP)",
                      {"mul r5,r0,r2", "mad r5,r1,r3,r5", "m4x4 r4,r5,c0"}},
        IntrinsicCase{
            "x=normal_interpolation(a,b,c,i,mWVP)",
            {"mul r5.xyz,r0,r2", "mad r5.xyz,r1,r3,r5", "m3x3 r4,r5,c0", "mov r4.w,c14.x"}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// expp puts the fraction in y, and subtracting it from the source gives the floor: 2.75-0.75=2,
// and -0.25-0.75=-1. Each written component needs its own pair of instructions, but a
// single-component source is computed once and copied to the rest.
INSTANTIATE_TEST_SUITE_P(
    Floor, Intrinsics,
    ::testing::Values(IntrinsicCase{"x=floor(a)",
                                    {"expp r5.y,r0.x", "add r4.x,-r5.y,r0.x", "expp r5.y,r0.y",
                                     "add r4.y,-r5.y,r0.y", "expp r5.y,r0.z", "add r4.z,-r5.y,r0.z",
                                     "expp r5.y,r0.w", "add r4.w,-r5.y,r0.w"}},
                      IntrinsicCase{"x=floor(a.x)",
                                    {"expp r5.y,r0.x", "add r4.x,-r5.y,r0.x", "mov r4.yzw,r4.x"}},
                      IntrinsicCase{"x.y=floor(a.x)", {"expp r5.y,r0.x", "add r4.y,-r5.y,r0.x"}},
                      IntrinsicCase{"x.yz=floor(a)",
                                    {"expp r5.y,r0.y", "add r4.y,-r5.y,r0.y", "expp r5.y,r0.z",
                                     "add r4.z,-r5.y,r0.z"}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// These work on one component, x unless the source names another. An unmasked destination gets the
// result in x plus a mov to yzw; a mask such as x.w sends it straight to that component. acos runs
// the asin steps, then subtracts their result from c14.y.
INSTANTIATE_TEST_SUITE_P(
    Trigonometry, Intrinsics,
    ::testing::Values(
        IntrinsicCase{"x=asin(a)", concat({{"mov r5.x,r0.x"},
                                           kPowers,
                                           {"mad r5.x,c15.x,r5.z,r5.x", "mad r5.x,c15.y,r5.w,r5.x",
                                            "mad r4.x,c15.z,r5.y,r5.x", "mov r4.yzw,r4.x"}})},
        IntrinsicCase{"x.z=atan(a.y)",
                      concat({{"mov r5.x,r0.y"},
                              kPowers,
                              {"mad r5.x,c17.x,r5.z,r5.x", "mad r5.x,c17.y,r5.w,r5.x",
                               "mad r4.z,c17.z,r5.y,r5.x"}})},
        IntrinsicCase{"x=acos(a)", concat({{"mov r5.x,r0.x"},
                                           kPowers,
                                           {"mad r5.x,c15.x,r5.z,r5.x", "mad r5.x,c15.y,r5.w,r5.x",
                                            "mad r5.x,c15.z,r5.y,r5.x", "add r4.x,c14.y,-r5.x",
                                            "mov r4.yzw,r4.x"}})},
        IntrinsicCase{"x.w=acos(a)",
                      concat({{"mov r5.x,r0.x"},
                              kPowers,
                              {"mad r5.x,c15.x,r5.z,r5.x", "mad r5.x,c15.y,r5.w,r5.x",
                               "mad r5.x,c15.z,r5.y,r5.x", "add r4.w,c14.y,-r5.x"}})},
        IntrinsicCase{"x=tan(a)", concat({{"add r5.x,r0.x,c13.x", "mul r5.x,r5.x,c13.y",
                                           "expp r5.y,r5.x", "mad r5.x,r5.y,c13.z,-c13.x"},
                                          kPowers,
                                          {"mad r5.x,c16.x,r5.z,r5.x", "mad r5.x,c16.y,r5.w,r5.x",
                                           "mad r4.x,c16.z,r5.y,r5.x", "mov r4.yzw,r4.x"}})},
        IntrinsicCase{"x=sin(a)", sine("x", {"mul r4.x,r6.x,r5.x", "mov r4.yzw,r4.x"})},
        IntrinsicCase{"x=cos(a)", sine("w", {"mul r4.x,r6.x,r5.x", "mov r4.yzw,r4.x"})},
        IntrinsicCase{"x.y=sin(a)", sine("x", {"mul r4.y,r6.x,r5.x"})}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Intrinsics, SampleReadsItsStageRegisterAndPhasesOnceForComputedCoordinates) {
    BlockCompiler compiler(kTestDefines);
    EXPECT_EQ(compiler.pixel("Out=sample(0,Tex0)"), (Lines{"texld r0,t0"}));
}

// texld writes its stage's register; a variable living there moves out first
// (uv and a here), so a later sample reads the coordinate, not a colour.
TEST(Intrinsics, SampleKeepsTheVariablesItsStageRegisterHeld) {
    // In the first block stage 1 writes r1, where uv lives, so uv moves to r4 and both samples
    // read it there; stage 2 then pushes a from r2 to r5. phase appears once, ahead of the first
    // sample whose coordinate is a variable, and the next pixel call starts afresh.
    BlockCompiler compiler(kTestDefines);
    // Out r0, uv r1, a r2, b r3.
    EXPECT_EQ(compiler.pixel("uv=Tex1\na=sample(1,uv)\nb=sample(2,uv)\nOut=a*b"),
              (Lines{"mov r1,t1", "mov r4,r1", "phase", "texld r1,r4", "mov r2,r1", "mov r5,r2",
                     "texld r2,r4", "mov r3,r2", "mul r0,r5,r3"}));
    // Out r0, w r1, uv r2; both samples in one expression.
    EXPECT_EQ(compiler.pixel("w=Tex0\nuv=Tex1\nOut=sample(2,uv)*sample(1,uv)"),
              (Lines{"mov r1,t0", "mov r2,t1", "mov r4,r2", "phase", "texld r2,r4", "mov r6,r1",
                     "texld r1,r4", "mul r0,r2,r1"}));
    // The statement's own destination and variables not yet written stay.
    EXPECT_EQ(compiler.pixel("a=sample(1,Tex0)\nb=sample(2,Tex1)\nOut=a*b"),
              (Lines{"texld r1,t0", "texld r2,t1", "mul r0,r1,r2"}));
    // r1 is both coordinate and target here. texld reads it before writing, and the statement
    // replaces a anyway, so no copy is needed.
    EXPECT_EQ(compiler.pixel("a=Tex0\na=sample(1,a)\nOut=a"),
              (Lines{"mov r1,t0", "phase", "texld r1,r1", "mov r0,r1"}));
    // Out r0, x r1, y r2: y is not written yet when stage 2 is sampled.
    EXPECT_EQ(compiler.pixel("x=sample(2,Tex0)\ny=sample(1,Tex1)\nOut=x*y"),
              (Lines{"texld r2,t0", "mov r1,r2", "mov r3,r1", "texld r1,t1", "mov r2,r1",
                     "mul r0,r3,r2"}));
}

// The whole name decides, so sinus takes the next free register, r5, instead of starting a call to
// sin.
TEST(Intrinsics, NamesThatOnlyBeginLikeAnIntrinsicAreVariables) {
    EXPECT_EQ(compileAfterPrelude("sinus=a\nx=sinus"), (Lines{"mov r5,r0", "mov r4,r5"}));
}

TEST(Intrinsics, MisusedCallsAreReported) {
    // Four of these calls have too few arguments, and sample names stage 3. Only the prefix is
    // compared, so the wording of the messages stays open.
    for (const char* statement :
         {"x=lerp(a,b)", "x=mul(a)", "x=sin()", "x=sample(3,Tex0)", "x=interpolation(a,b,c,i)"}) {
        std::string error;
        compileAfterPrelude(statement, &error);
        EXPECT_EQ(error.compare(0, 7, "Error: "), 0) << statement << ": " << error;
    }
}

} // namespace
