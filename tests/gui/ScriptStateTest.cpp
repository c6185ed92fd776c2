#include "gui/script/ScriptState.h"
#include "gui/GuiLog.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string logged;
void captureLog(const char* message) {
    logged += message;
}

// mark(n) records n in the vector given as the state's context.
int mark(lua_State* lua) {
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
    ~ScriptStateTest() override { setGuiLogSink(nullptr); }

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
    lua_State* lua = luaL_newstate();
    EXPECT_EQ(luaL_loadstring(lua, script.c_str()), LUA_OK);
    std::string chunk;
    lua_dump(
        lua,
        [](lua_State*, const void* data, size_t size, void* out) {
            static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
            return 0;
        },
        &chunk, 1);
    lua_close(lua);
    return chunk;
}

TEST_F(ScriptStateTest, RunsTextAndPrecompiledChunks) {
    EXPECT_TRUE(run("mark(1) mark(2.9)"));
    const std::string chunk = precompile("for i = 3, 4 do mark(i) end");
    ASSERT_EQ(chunk[0], '\x1b');
    EXPECT_TRUE(run(chunk));
    EXPECT_EQ(marks, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(logged, "");
}

TEST_F(ScriptStateTest, OpensNoStandardLibrary) {
    EXPECT_TRUE(run("if print == nil and io == nil and os == nil and require == nil and "
                    "dofile == nil and loadfile == nil and load == nil and string == nil and "
                    "debug == nil and package == nil and collectgarbage == nil then mark(1) end"));
    EXPECT_EQ(marks, std::vector<int>{1});
}

struct FailureCase {
    const char* title;
    const char* script;
    std::vector<int> marksBefore;
    const char* message;
};

class ScriptFailures : public ScriptStateTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(ScriptFailures, KeepWhatRanAndReportNameAndLine) {
    const FailureCase& c = GetParam();
    EXPECT_FALSE(run(c.script, 1'000'000, 1 << 20));
    EXPECT_EQ(marks, c.marksBefore);
    EXPECT_NE(logged.find(c.message), std::string::npos) << logged;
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
    EXPECT_GT(marks.size(), 10000u);
    EXPECT_LT(marks.size(), 1'000'000u);
}

TEST_F(ScriptStateTest, ErrorsReachLogFileByDefault) {
    TempDir dir;
    setGuiLogSink(nullptr);
    EXPECT_FALSE(run("x = = 1"));
    ScriptState state;
    EXPECT_FALSE(state.runFile("missing.lub"));
    std::stringstream log;
    log << std::ifstream("log.txt").rdbuf();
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

} // namespace
