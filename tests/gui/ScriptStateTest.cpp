/*
 * Runs small Lua scripts in a limited state and checks what ran and what was logged. The fixture
 * redirects the log into a string, and the registered function mark notes its argument in a vector
 * reached through the state's context, so the marks show how far a script got. The failures
 * covered are refused bytecode, syntax and runtime errors, and exhausted instruction or memory
 * budgets. Further tests make registered functions fail while they hold C++ objects, and compare
 * the reading of string arguments with Lua's own conversion.
 */
#include "gui/script/ScriptState.h"
#include "gui/GuiLog.h"
#include "gui/script/ScriptArgs.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <fstream>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Global because the log sink is a plain function pointer with no place for a context. Messages
// are joined as they arrive, so a comparison of the whole string also shows that nothing else was
// logged.
std::string logged;
void captureLog(const char* message) {
    logged += message;
}

// mark(n) records n in the vector given as the state's context.
int mark(lua_State* lua) {
    // The cast is unchecked: a state that registers mark must have a vector of int as its context.
    // Fractions are cut off, so mark(2.9) records 2.
    static_cast<std::vector<int>*>(ScriptState::context(lua))
        ->push_back(static_cast<int>(lua_tonumber(lua, 1)));
    return 0;
}

class ScriptStateTest : public testing::Test {
  protected:
    ScriptStateTest() {
        logged.clear();
        setGuiLogSink(captureLog);
    }
    // Without this, later tests in the same program would keep logging into the string.
    ~ScriptStateTest() override { setGuiLogSink(nullptr); }

    // Each call builds a fresh state, so no Lua global outlives a run. The marks do: they add up
    // over all runs of one test.
    bool run(const std::string& script, long instructionLimit = ScriptState::kInstructionLimit,
             size_t memoryLimit = ScriptState::kMemoryLimit) {
        ScriptState state(instructionLimit, memoryLimit);
        state.setContext(&marks);
        state.registerFunction("mark", mark);
        return state.runBuffer(script.data(), script.size(), "menu.lub");
    }

    std::vector<int> marks;
};

// What luac5.4 writes: the chunk dumped by Lua itself, debug data stripped.
std::string precompile(const std::string& script) {
    // A plain Lua state, so the chunk is compiled without the limits and checks of the class under
    // test.
    lua_State* lua = luaL_newstate();
    EXPECT_EQ(luaL_loadstring(lua, script.c_str()), LUA_OK);
    std::string chunk;
    lua_dump(
        lua,
        [](lua_State*, const void* data, size_t size, void* out) {
            // Lua may hand over the chunk in several pieces, so they are appended by size;
            // bytecode can contain zero bytes. Returning 0 tells Lua to go on.
            static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
            return 0;
        },
        &chunk, 1);
    lua_close(lua);
    return chunk;
}

// Lua does not check bytecode, so a crafted chunk could corrupt memory.
TEST_F(ScriptStateTest, RunsTextButRefusesPrecompiledChunks) {
    EXPECT_TRUE(run("mark(1) mark(2.9)"));
    const std::string chunk = precompile("for i = 3, 4 do mark(i) end");
    // Lua's binary chunks begin with the escape byte. This confirms that the run below is given
    // bytecode and not source text.
    ASSERT_EQ(chunk[0], '\x1b');
    EXPECT_FALSE(run(chunk));
    EXPECT_EQ(marks, (std::vector<int>{1, 2}));
    EXPECT_EQ(logged,
              "Menu script error: menu.lub is a precompiled chunk; only source text is loaded\n");
}

TEST_F(ScriptStateTest, OpensNoStandardLibrary) {
    // Reading an undefined global gives nil without an error, so the run succeeds either way. Only
    // the mark tells whether every name was absent.
    EXPECT_TRUE(run("if print == nil and io == nil and os == nil and require == nil and "
                    "dofile == nil and loadfile == nil and load == nil and string == nil and "
                    "debug == nil and package == nil and collectgarbage == nil then mark(1) end"));
    EXPECT_EQ(marks, std::vector<int>{1});
}

struct FailureCase {
    const char* title;
    const char* script;
    std::vector<int> marksBefore;
    // A part of the expected log text, not the whole of it.
    const char* message;
};

class ScriptFailures : public ScriptStateTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(ScriptFailures, KeepWhatRanAndReportNameAndLine) {
    const FailureCase& c = GetParam();
    // A million instructions and 1 MiB, so that the endless and the greedy script both end
    // quickly.
    EXPECT_FALSE(run(c.script, 1'000'000, 1 << 20));
    EXPECT_EQ(marks, c.marksBefore);
    EXPECT_NE(logged.find(c.message), std::string::npos) << logged;
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix.
    EXPECT_EQ(logged.rfind("Menu script error: ", 0), 0u) << logged;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptFailures,
    testing::Values(FailureCase{"error_half_way",
                                "mark(1)\nmark(2)\nprint('x')\nmark(3)\n",
                                {1, 2},
                                "menu.lub:3: attempt to call a nil value (global 'print')"},
                    FailureCase{"syntax_error", "mark(1)\nmark(2\n", {}, "menu.lub:3:"},
                    FailureCase{"endless_loop",
                                "mark(1)\nwhile true do end\n",
                                {1},
                                "menu.lub:2: menu script stopped after 1000000 instructions"},
                    FailureCase{"memory_hog",
                                "local s = 'xxxxxxxx'\nwhile true do s = s .. s end",
                                {},
                                "not enough memory"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.title; });

TEST_F(ScriptStateTest, EndlessCallsStopAfterTheirBudget) {
    EXPECT_FALSE(run("while true do mark(0) end", 1'000'000));
    EXPECT_NE(logged.find("menu.lub:1: menu script stopped"), std::string::npos) << logged;
    // The lower bound shows that the loop ran for a while before it was stopped. The upper one
    // holds because each turn costs several instructions, so a million of them pay for fewer
    // calls.
    EXPECT_GT(marks.size(), 10000u);
    EXPECT_LT(marks.size(), 1'000'000u);
}

TEST_F(ScriptStateTest, ErrorsReachLogFileByDefault) {
    TempDir dir;
    // Replaces the fixture's sink with the default one, which writes to log.txt.
    setGuiLogSink(nullptr);
    EXPECT_FALSE(run("x = = 1"));
    ScriptState state;
    EXPECT_FALSE(state.runFile("missing.lub"));
    std::stringstream log;
    log << std::ifstream("log.txt").rdbuf();
    // Both messages are there in order, so the second was added to the file and did not replace
    // it.
    EXPECT_EQ(log.str(), "Menu script error: menu.lub:1: unexpected symbol near '='\n"
                         "Menu script error: cannot open missing.lub\n");
}

TEST_F(ScriptStateTest, RunsAFileUnderItsName) {
    TempDir dir;
    std::ofstream("menu.lub") << "mark(5)\nmark(nil .. 1)\n";
    ScriptState state;
    state.setContext(&marks);
    state.registerFunction("mark", mark);
    EXPECT_FALSE(state.runFile("menu.lub"));
    EXPECT_EQ(marks, std::vector<int>{5});
    EXPECT_NE(logged.find("menu.lub:2: attempt to concatenate a nil value"), std::string::npos)
        << logged;
}

// What a registered function holds when its error is raised: a Lua error
// jumps without unwinding, so the error must wait until the function has
// returned and its objects are gone.
int heldDestroyed = 0;
struct Held {
    ~Held() { ++heldDestroyed; }
    std::string text = std::string(100, 'x'); // on the heap: leaked if skipped
};

// The charge, 2^40, is far over the budget of a million. A refused charge returns false and leaves
// it to the function to return; had it been accepted, mark would record the 2 passed to f.
int overInstructions(lua_State* lua) {
    Held held;
    if (!ScriptState::charge(lua, size_t{1} << 40))
        return 0;
    mark(lua);
    return 0;
}
// The same pattern for memory: 2^40 bytes are announced against a limit of 1,048,576, and none of
// them are allocated here.
int overMemory(lua_State* lua) {
    Held held;
    if (!ScriptState::chargeMemory(lua, size_t{1} << 40))
        return 0;
    mark(lua);
    return 0;
}
// Recording a failure does not leave the function, so a second one can follow; the first is the
// one reported.
int refused(lua_State* lua) {
    Held held;
    ScriptState::fail(lua, "refused %d", 7);
    ScriptState::fail(lua, "a second failure is not reported");
    return 0;
}
// A C++ exception ends as a Lua error with the script's line. This type gives a fixed message,
// while the one below gives its own text.
int outOfMemory(lua_State*) {
    Held held;
    throw std::bad_alloc();
}
int otherException(lua_State*) {
    Held held;
    throw std::length_error("too long");
}

TEST_F(ScriptStateTest, AFunctionsErrorIsRaisedAfterItReturned) {
    struct Case {
        ScriptFunction function;
        const char* message;
    };
    const Case cases[] = {
        {overInstructions, "menu.lub:2: menu script stopped: it builds more than 1000000 "
                           "instructions' worth\n"},
        {overMemory, "menu.lub:2: menu script stopped: not enough memory for what it builds "
                     "(1048576 bytes at most)\n"},
        {refused, "menu.lub:2: refused 7\n"},
        {outOfMemory, "menu.lub:2: not enough memory\n"},
        {otherException, "menu.lub:2: too long\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The counter, the log and the marks are shared by all the cases, so each starts from
        // empty ones.
        heldDestroyed = 0;
        logged.clear();
        marks.clear();
        ScriptState state(1'000'000, 1 << 20);
        state.setContext(&marks);
        state.registerFunction("mark", mark);
        state.registerFunction("f", c.function);
        const std::string script = "mark(1)\nf(2)\nmark(3)\n";
        EXPECT_FALSE(state.runBuffer(script.data(), script.size(), "menu.lub"));
        // Exactly one destruction: 0 would mean that the error jumped over the object.
        EXPECT_EQ(heldDestroyed, 1);
        // Neither 2 nor 3 is recorded: the function stopped at its refusal, and the script did not
        // go on after it.
        EXPECT_EQ(marks, std::vector<int>{1});
        EXPECT_EQ(logged, std::string("Menu script error: ") + c.message);
    }
}

TEST_F(ScriptStateTest, AFailureIsForgottenAtTheNextCall) {
    EXPECT_TRUE(run("mark(1) mark(2)"));
    ScriptState state;
    state.setContext(&marks);
    state.registerFunction("mark", mark);
    state.registerFunction("f", [](lua_State*) { return 0; });
    const std::string script = "f() mark(3) f() mark(4)";
    // Function calls that return normally, one after another, leave the script running to its end.
    // The vector already holds 1 and 2 from the separate run above.
    EXPECT_TRUE(state.runBuffer(script.data(), script.size(), "menu.lub"));
    EXPECT_EQ(marks, (std::vector<int>{1, 2, 3, 4}));
}

// Reads its argument with ScriptArgs::string, then with Lua's own
// conversion, and notes whether the first allocated in Lua's memory.
struct StringReads {
    std::vector<std::string> read, lua;
    std::vector<bool> allocated;
};
int readString(lua_State* lua) {
    auto& reads = *static_cast<StringReads*>(ScriptState::context(lua));
    // With the collector stopped, the count cannot fall, so a collection cannot hide an
    // allocation.
    lua_gc(lua, LUA_GCSTOP);
    // Lua gives its memory as whole KiB and a remainder in bytes: 22 and 100 make 22,628 bytes.
    const int before = lua_gc(lua, LUA_GCCOUNT) * 1024 + lua_gc(lua, LUA_GCCOUNTB);
    lua_pushvalue(lua, 1); // a copy on top for Lua's conversion afterwards
    ScriptArgs args(lua);
    reads.read.push_back(args.string());
    reads.allocated.push_back(lua_gc(lua, LUA_GCCOUNT) * 1024 + lua_gc(lua, LUA_GCCOUNTB) !=
                              before);
    // Comes after the measurement because this conversion may allocate. It also rewrites a number
    // in its stack slot, hence the copy. For nil and a table it gives a null pointer, noted as
    // empty text.
    const char* text = lua_tostring(lua, -1);
    reads.lua.push_back(text ? text : "");
    return 0;
}

// Lua's conversion of a number allocates, and so may raise a Lua error
// inside a binding; the arguments' own conversion writes the same text
// without it.
TEST_F(ScriptStateTest, NumberArgumentsReadAsLuaWritesThemWithoutItsMemory) {
    StringReads reads;
    ScriptState state;
    state.setContext(&reads);
    state.registerFunction("s", readString);
    // The lowest integer is written as a subtraction because its digits alone are too large for an
    // integer and would be read as a float.
    const std::string script =
        "s(12) s(-7) s(1.5) s(3.0) s(-0.0) s(1e100) s(2^53) s(1/0) s(-1/0) s(0.1) "
        "s(123456789012345678) s(-9223372036854775807 - 1) s(1e15) s(1e-300) s('x y') s(nil) "
        "s({})";
    ASSERT_TRUE(state.runBuffer(script.data(), script.size(), "menu.lub")) << logged;
    ASSERT_EQ(reads.read.size(), 17u);
    for (size_t i = 0; i < reads.read.size(); ++i) {
        SCOPED_TRACE(reads.lua[i]);
        EXPECT_EQ(reads.read[i], reads.lua[i]);
        EXPECT_FALSE(reads.allocated[i]);
    }
    // Fixed values, so the two conversions cannot merely agree on something wrong: a float keeps
    // its ".0", and nil, the sixteenth call, reads as empty.
    EXPECT_EQ(reads.read[3], "3.0");
    EXPECT_EQ(reads.read[15], "");
}

} // namespace
