/*
 * Feeds short shader statements to the compiler and compares the exact assembly that comes back,
 * which pins register choice as well as arithmetic. Single statements run through
 * compileAfterPrelude, conditionals are first rewritten into plain assignments, and macros take
 * the full path of parse followed by generate. Expected registers depend on the order in which
 * names are assigned and on the constants in kTestDefines, so a change to either shifts the
 * numbers in many rows.
 */
#include "ShaderTestSupport.h"

#include "shaderlang/Conditionals.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// One statement with the complete code it must produce. The prelude has already given a, b, c, i
// and x the registers r0 to r4, so r4 is x and working registers begin at r5.
struct StatementCase {
    const char* statement;
    Lines lines;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StatementCase; failing rows then print their statement instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const StatementCase& c) {
    return out << c.statement;
}

class Statements : public ::testing::TestWithParam<StatementCase> {};

TEST_P(Statements, CompileToTheirLines) {
    std::string error;
    EXPECT_EQ(compileAfterPrelude(GetParam().statement, &error), GetParam().lines);
    EXPECT_EQ(error, "");
}

// The dot product binds tighter than '*', so a*b|c multiplies a by b|c, and '/' takes the whole
// product to its right: a/b*c is a times the reciprocal of b*c. Longer sums collect in r6, with r5
// holding products, and reach x by a final mov. In a=a*4mWVP the result is built in r5 first,
// because m4x4 writes component by component and would change r0 while still reading it. Test
// names use the row index, so inserting a row renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Operators, Statements,
    ::testing::Values(
        StatementCase{"oPos=iPos*4mWVP", {"m4x4 oPos,v0,c0"}},
        StatementCase{"oTexture0=iTexture0", {"mov oT0,v7"}},
        StatementCase{"oDiffuse=iDiffuse", {"mov oD0,v5"}},
        StatementCase{"x=a+b", {"add r4,r0,r1"}},
        StatementCase{"x=a+b-c", {"mov r6,r0", "add r6,r6,r1", "sub r6,r6,r2", "mov r4,r6"}},
        StatementCase{"x=a-b+c", {"mov r6,r0", "sub r6,r6,r1", "add r6,r6,r2", "mov r4,r6"}},
        StatementCase{"x=a*b+c", {"mul r5,r0,r1", "add r4,r5,r2"}},
        StatementCase{"x=a+b*c", {"mov r6,r0", "mul r5,r1,r2", "add r6,r6,r5", "mov r4,r6"}},
        StatementCase{"x.x=a+b*c",
                      {"mov r6.x,r0", "mul r5.x,r1,r2", "add r6.x,r6.x,r5.x", "mov r4.x,r6.x"}},
        StatementCase{"x=(a+b)*c", {"add r5,r0,r1", "mul r4,r5,r2"}},
        StatementCase{"x=((a))", {"mov r4,r0"}},
        StatementCase{"x=a/b*c", {"mul r5,r1,r2", "rcp r6,r5.w", "mul r4,r0,r6"}},
        StatementCase{"x=a/b.y", {"rcp r5,r1.y", "mul r4,r0,r5"}},
        StatementCase{"x=a*b|c", {"dp3 r5,r1,r2", "mul r4,r0,r5"}},
        StatementCase{"x=a|b", {"dp3 r4,r0,r1"}},
        StatementCase{"x=a^b", {"mul r5,r0.yzxw,r1.zxyw", "mad r4,-r0.zxyw,r1.yzxw,r5"}},
        StatementCase{"x=a.y^b.xyz", {"mul r5,r0.yyyy,r1.zxyz", "mad r4,-r0.yyyy,r1.yzxz,r5"}},
        StatementCase{"a=a^b",
                      {"mul r5,r0.yzxw,r1.zxyw", "mad r6,-r0.zxyw,r1.yzxw,r5", "mov r0,r6"}},
        StatementCase{"x=a*3mWVP", {"m3x3 r4,r0,c0", "mov r4.w,c14.x"}},
        StatementCase{"a=a*4mWVP", {"m4x4 r5,r0,c0", "mov r0,r5"}},
        StatementCase{"x=2", {"mov r4,c18.x"}}, StatementCase{"x=9", {"mov r4,c19.w"}},
        StatementCase{"x=v.xy", {"mov r4,c12.xy"}}, StatementCase{"x=mBones[1].x", {"mov r4,c8.x"}},
        StatementCase{"x=mBones[i]", {"mov a0.x,r3", "mov r4,c[4+a0.x]"}},
        StatementCase{"x=mBones[i+a].w", {"add r5,r3,r0", "mov a0.x,r5", "mov r4,c[4+a0.x].w"}},
        StatementCase{"x=multipliers1.y", {"mov r4,c18.y"}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// A leading "-" or "1-" applies to the whole first term.
INSTANTIATE_TEST_SUITE_P(
    LeadingSigns, Statements,
    ::testing::Values(
        StatementCase{"x=-a", {"mov r4,-r0"}}, StatementCase{"x=1-a", {"mov r4,1-r0"}},
        StatementCase{"x=-a+b", {"add r4,-r0,r1"}}, StatementCase{"x=1-a+b", {"add r4,1-r0,r1"}},
        StatementCase{"x=-a*b", {"mul r5,r0,r1", "mov r4,-r5"}},
        StatementCase{"x=1-a*b", {"mul r5,r0,r1", "mov r4,1-r5"}},
        StatementCase{"x=a*-b", {"mul r4,r0,-r1"}}, StatementCase{"x=a+1-b", {"add r4,r0,1-r1"}},
        StatementCase{"x=a-1-b", {"sub r4,r0,1-r1"}}, StatementCase{"x=a1-b", {"sub r4,r5,r1"}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Only a leading "1-" is a complement; after an operator the 1 is a term of
// its own and the minus subtracts.
TEST(ExpressionCompiler, OneMinusAfterAnOperatorSubtracts) {
    // The block assigns to a variable named 1, so registers run a r0, b r1, 1 r2, x r3, and the
    // product lands in r4. Read as a complement, 1-b would have put 1-r1 into the mul and left no
    // sub.
    BlockCompiler compiler(kTestDefines);
    EXPECT_EQ(compiler.vertex("a=iPos\nb=iNorm\n1=iDiffuse\nx=a*1-b"),
              (Lines{"mov r0,v0", "mov r1,v3", "mov r2,v5", "mul r4,r0,r2", "sub r3,r4,r1"}));
}

TEST(ExpressionCompiler, DestinationsBecomeVariablesBeforeAnyLine) {
    // x is r0 and y is r1, although y is read one line ahead of its own assignment. A bare phase
    // is copied through, while the other line without '=' leaves no output.
    BlockCompiler compiler(kTestDefines);
    EXPECT_EQ(compiler.vertex("x=y\ny=iPos\nphase\nignored"),
              (Lines{"mov r0,r1", "mov r1,v0", "phase"}));
}

TEST(ExpressionCompiler, PixelShaderHasOutAsR0AndItsOwnConstants) {
    // Out owns r0 although t is assigned first, which puts t in r1. The same object then compiles
    // a vertex block in which p1 gets r0, so registers do not carry over between calls.
    BlockCompiler compiler(kTestDefines);
    EXPECT_EQ(compiler.pixel("t=Tex0\nOut=p1*t"), (Lines{"mov r1,t0", "mul r0,c1,r1"}));
    EXPECT_EQ(compiler.vertex("oPos=p1"), (Lines{"mov oPos,r0"}))
        << "a pixel constant is only a new variable in a vertex block";
}

struct ConditionalCase {
    const char* statements;
    const char* lines;
};

class Conditionals : public ::testing::TestWithParam<ConditionalCase> {};

TEST_P(Conditionals, BecomeSelectionsOnIfelse) {
    std::string lines;
    std::string error;
    ASSERT_TRUE(rewriteConditionals(GetParam().statements, lines, error)) << error;
    EXPECT_EQ(lines, GetParam().lines);
}

// sge yields 1 or 0; ifelse.x weights the first branch and ifelse.y the other. a<b becomes
// sge(b,a), so equal values select the first branch for both comparisons. A variable set in one
// branch keeps its own value in the other, hence (x)*ifelse.y. Within a branch the last assignment
// wins and phase is dropped: x=c;phase;x=d leaves only (d). Names like elsewhere and modif must
// not be taken for keywords.
INSTANTIATE_TEST_SUITE_P(
    ShaderCode, Conditionals,
    ::testing::Values(ConditionalCase{"if(a>b){x=c;}else{x=d;}",
                                      "ifelse.x=sge(a,b)\nifelse.y=trigo_cst.z-ifelse.x\n"
                                      "x=(c)*ifelse.x+(d)*ifelse.y"},
                      ConditionalCase{"if(a<b){x=c;}",
                                      "ifelse.x=sge(b,a)\nifelse.y=trigo_cst.z-ifelse.x\n"
                                      "x=(c)*ifelse.x+(x)*ifelse.y"},
                      ConditionalCase{"if(a>b){x=c;}else{y=e;}",
                                      "ifelse.x=sge(a,b)\nifelse.y=trigo_cst.z-ifelse.x\n"
                                      "x=(c)*ifelse.x+(x)*ifelse.y\ny=(y)*ifelse.x+(e)*ifelse.y"},
                      ConditionalCase{"if(sin(a)>b.x){x=c;phase;x=d;}",
                                      "ifelse.x=sge(sin(a),b.x)\nifelse.y=trigo_cst.z-ifelse.x\n"
                                      "x=(d)*ifelse.x+(x)*ifelse.y"},
                      ConditionalCase{"p=1;if(a>b){x=c;}q=2;y=modif(a)",
                                      "p=1\nifelse.x=sge(a,b)\nifelse.y=trigo_cst.z-ifelse.x\n"
                                      "x=(c)*ifelse.x+(x)*ifelse.y\nq=2\ny=modif(a)"},
                      ConditionalCase{"if(a>b){x=c;}elsewhere=d",
                                      "ifelse.x=sge(a,b)\nifelse.y=trigo_cst.z-ifelse.x\n"
                                      "x=(c)*ifelse.x+(x)*ifelse.y\nelsewhere=d"}));

TEST(Conditionals, UnreadableOnesAreReported) {
    // The first four lack a comparison, the braces, the closing brace and the closing parenthesis;
    // the last puts a second if inside the else branch.
    for (const char* statements : {"if(a){x=c;}", "if(a>b)x=c", "if(a>b){x=c", "if(a>b",
                                   "if(a>b){x=c;}else{if(c>d){x=1;}}"}) {
        std::string lines;
        std::string error;
        EXPECT_FALSE(rewriteConditionals(statements, lines, error)) << statements;
        EXPECT_EQ(error.compare(0, 7, "Error: "), 0) << statements;
    }
}

TEST(ExpressionCompiler, ConditionalCompilesThroughSge) {
    BlockCompiler compiler(kTestDefines);
    std::string lines;
    std::string error;
    ASSERT_TRUE(rewriteConditionals("x=iPos;if(x>v){y=x;}else{y=v;}", lines, error));
    // x r0, ifelse r1, y r2.
    EXPECT_EQ(compiler.vertex(lines),
              (Lines{"mov r0,v0", "sge r1.x,r0,c12", "sub r1.y,c14.z,r1.x", "mul r3,r0,r1.x",
                     "mov r4,r3", "mul r3,c12,r1.y", "add r4,r4,r3", "mov r2,r4"}));
}

std::string macroScript(const std::string& macros, const std::string& position) {
    return std::string(kTestDefines) + "\n[MACROS]\n" + macros + "\n[TECHNIQUE]\n[POSITION]\n" +
           position;
}

struct MacroCase {
    // Serves as the generated test name, so it is limited to letters, digits and underscores and
    // must be unique among the rows.
    const char* name;
    const char* macros;
    const char* position;
    Lines lines;
};

class Macros : public ::testing::TestWithParam<MacroCase> {};

TEST_P(Macros, ExpandAtTheirCalls) {
    ShaderCompiler compiler;
    ASSERT_TRUE(compiler.parse(macroScript(GetParam().macros, GetParam().position), kAllCaps))
        << compiler.error();
    EXPECT_EQ(vertexCode(compiler.generate()), GetParam().lines) << compiler.error();
}

// A called macro's parameters and locals get registers apart from the caller's variables, and its
// closing expression without '=' is the value of the call. In CallInsideBody each call of twice
// has its own p and t, r5 and r6 for the first, r7 and r8 for the second, so neither disturbs the
// other while r4 adds up the results.
INSTANTIATE_TEST_SUITE_P(
    ShaderCode, Macros,
    ::testing::Values(
        // r r0; p r1 and t r2 from the macro base.
        MacroCase{"Twice",
                  "twice(p)\n{\n  t = p + p;\n  t\n}\nother(q){q}",
                  "r=twice(iNorm);",
                  {"mov r1,v3", "add r2,r1,r1", "mov r0,r2"}},
        MacroCase{"SecondOfTheSection",
                  "twice(p){t=p+p;t}other(q){q}",
                  "r=other(iPos);",
                  {"mov r1,v0", "mov r0,r1"}},
        // The body's expression temporary r3 stays clear of p r1 and t r2.
        MacroCase{"TemporariesApartFromNames",
                  "sq(p){t=p*p+p;t}",
                  "r=sq(iNorm);",
                  {"mov r1,v3", "mul r3,r1,r1", "add r2,r3,r1", "mov r0,r2"}},
        MacroCase{"ConditionalInside",
                  "clamp0(p){if(p<v){p=v;}p}",
                  "r=clamp0(iPos);",
                  {"mov r1,v0", "sge r11.x,c12,r1", "sub r11.y,c14.z,r11.x", "mul r2,c12,r11.x",
                   "mov r3,r2", "mul r2,r1,r11.y", "add r3,r3,r2", "mov r1,r3", "mov r0,r1"}},
        // The argument is read in the caller, before the macro's own p.
        MacroCase{"ArgumentFromCaller",
                  "id(p){p}",
                  "p=iPos;r=id(p);",
                  {"mov r0,v0", "mov r2,r0", "mov r1,r2"}},
        MacroCase{"CallInsideBody",
                  "twice(p){t=p+p;t}quad(q){u=twice(q)+twice(q);u}",
                  "r=quad(iPos);",
                  {"mov r1,v0", "mov r5,r1", "add r6,r5,r5", "mov r4,r6", "mov r7,r1",
                   "add r8,r7,r7", "add r4,r4,r8", "mov r2,r4", "mov r0,r2"}}),
    [](const auto& info) { return std::string(info.param.name); });

// loop and fan call themselves, fan three times per level, so its expansions would grow as 3, 9,
// 27 without end. none finishes on an assignment and leaves no value for r. All of them pass
// parse, because calls are expanded in generate.
TEST(Macros, RunawayOrResultlessMacrosAreReported) {
    struct Case {
        const char* macros;
        const char* error;
    };
    for (const Case& c : {Case{"loop(p){t=loop(p);t}", "nested or repeated"},
                          Case{"fan(p){fan(p);fan(p);fan(p)}", "nested or repeated"},
                          Case{"none(p){t=p;}", "names no result"}}) {
        ShaderCompiler compiler;
        ASSERT_TRUE(compiler.parse(
            macroScript(c.macros,
                        std::string("r=") +
                            std::string(c.macros).substr(0, std::string(c.macros).find('(')) +
                            "(iPos);"),
            kAllCaps));
        EXPECT_EQ(compiler.generate(), "") << c.macros;
        EXPECT_NE(compiler.error().find(c.error), std::string::npos) << compiler.error();
    }
}

TEST(ExpressionCompiler, OverlongOperandIsReported) {
    std::string error;
    compileAfterPrelude("x=a." + std::string(70, 'x'), &error);
    EXPECT_NE(error.find("operand longer than 63"), std::string::npos) << error;
}

} // namespace
