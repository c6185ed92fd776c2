/*
 * Runs Lua source under an instruction cap and a memory cap. Lua's own allocations pass through
 * allocate and its instructions through a count hook, while registered functions add their work
 * with charge and chargeMemory to the same two counters. Each registered function runs inside
 * callRegistered, which turns a failure noted in failure_ into a Lua error after the function has
 * returned. runFile and runBuffer catch such errors with a protected call and log them.
 */
#include "gui/script/ScriptState.h"

#include "gui/GuiLog.h"

#include <lua.hpp>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <new>
#include <vector>

namespace {
// The hook runs every this many instructions; the cap is checked there.
constexpr int kHookInterval = 10000;

// Runs a registered function; a C++ exception out of it becomes its
// failure. The try block has ended when the caller raises the Lua error.
int callCatching(ScriptFunction function, lua_State* lua) {
    try {
        return function(lua);
    } catch (const std::bad_alloc&) {
        ScriptState::fail(lua, "not enough memory");
    } catch (const std::exception& e) {
        ScriptState::fail(lua, "%s", e.what());
    }
    return 0;
}
} // namespace

ScriptState::ScriptState(long instructionLimit, size_t memoryLimit)
    : instructionLimit_(instructionLimit), memoryLimit_(memoryLimit) {
    // Lua calls allocate from inside lua_newstate, so the memory counters must already be set; the
    // member initialisers see to that.
    lua_ = lua_newstate(allocate, this);
    if (!lua_)
        return;
    ScriptState* self = this;
    // The static callbacks receive only a lua_State, so the object's address is kept in Lua's
    // extra space, where of() reads it back.
    std::memcpy(lua_getextraspace(lua_), &self, sizeof self);
    lua_sethook(lua_, countInstructions, LUA_MASKCOUNT, kHookInterval);
}

ScriptState::~ScriptState() {
    if (lua_)
        lua_close(lua_);
}

ScriptState& ScriptState::of(lua_State* lua) {
    ScriptState* self;
    std::memcpy(&self, lua_getextraspace(lua), sizeof self);
    return *self;
}

void* ScriptState::context(lua_State* lua) {
    return of(lua).context_;
}

void* ScriptState::allocate(void* selfPointer, void* block, size_t oldSize, size_t newSize) {
    auto* self = static_cast<ScriptState*>(selfPointer);
    // For a new block Lua passes a type tag instead of a size in oldSize, which must not be
    // counted as bytes held.
    const size_t held = block ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        self->memoryUsed_ -= held;
        return nullptr;
    }
    // Only growth is checked against the cap; a block may shrink even when the budget is used up.
    if (newSize > held && self->memoryUsed_ - held + newSize > self->memoryLimit_)
        return nullptr; // Lua turns this into a "not enough memory" error
    void* grown = std::realloc(block, newSize);
    if (grown)
        self->memoryUsed_ = self->memoryUsed_ - held + newSize;
    return grown;
}

void ScriptState::countInstructions(lua_State* lua, lua_Debug* debug) {
    ScriptState& self = of(lua);
    // The count moves in steps of 10000, so with the default limit of 20,000,000 and no charges
    // the 2001st call of the hook stops the script.
    self.instructions_ += kHookInterval;
    if (self.instructions_ <= self.instructionLimit_)
        return;
    lua_getinfo(lua, "Sl", debug);
    luaL_error(lua, "%s:%d: menu script stopped after %I instructions (endless loop?)",
               debug->short_src, debug->currentline,
               static_cast<lua_Integer>(self.instructionLimit_));
}

bool ScriptState::charge(lua_State* lua, size_t units) {
    ScriptState& self = of(lua);
    // The clamp keeps a huge request from turning negative in the cast to long. As an example of
    // the scale, loadFont charges 65536 units, so the default limit covers at most 305 such calls.
    self.instructions_ += static_cast<long>(std::min<size_t>(units, LONG_MAX / 2));
    if (self.instructions_ <= self.instructionLimit_)
        return true;
    fail(lua, "menu script stopped: it builds more than %ld instructions' worth",
         self.instructionLimit_);
    return false;
}

bool ScriptState::chargeMemory(lua_State* lua, size_t bytes) {
    ScriptState& self = of(lua);
    // Compares with what is left instead of adding first, so a huge byte count cannot wrap around
    // and seem to fit.
    if (bytes > self.memoryLimit_ - std::min(self.memoryUsed_, self.memoryLimit_)) {
        fail(lua, "menu script stopped: not enough memory for what it builds (%zu bytes at most)",
             self.memoryLimit_);
        return false;
    }
    // Charged bytes are not given back while this state exists; only Lua's own blocks lower the
    // count again, in allocate.
    self.memoryUsed_ += bytes;
    return true;
}

void ScriptState::fail(lua_State* lua, const char* format, ...) {
    ScriptState& self = of(lua);
    if (self.failure_[0] != '\0')
        return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(self.failure_, sizeof self.failure_, format, args);
    va_end(args);
    if (self.failure_[0] == '\0')
        std::snprintf(self.failure_, sizeof self.failure_, "error without a message");
}

// No C++ object lives in this frame when luaL_error jumps out of it.
int ScriptState::callRegistered(lua_State* lua) {
    ScriptState& self = of(lua);
    const ScriptFunction function = lua_tocfunction(lua, lua_upvalueindex(1));
    // Cleared before each call, or the failure of an earlier call would be raised again for this
    // one.
    self.failure_[0] = '\0';
    const int results = callCatching(function, lua);
    if (self.failure_[0] == '\0')
        return results;
    return luaL_error(lua, "%s", self.failure_);
}

void ScriptState::registerFunction(const char* name, ScriptFunction function) {
    if (!lua_)
        return;
    lua_pushcfunction(lua_, function);
    // The real function becomes upvalue 1 of the guard, which is how callRegistered knows what to
    // call.
    lua_pushcclosure(lua_, callRegistered, 1);
    lua_setglobal(lua_, name);
}

bool ScriptState::runFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        guiLog("Menu script error: cannot open %s\n", path.c_str());
        return false;
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    return runBuffer(bytes.data(), bytes.size(), path);
}

bool ScriptState::runBuffer(const char* data, size_t size, const std::string& name) {
    if (!lua_)
        return false;
    // Each run gets the full instruction budget again; the memory count carries over.
    instructions_ = 0;
    if (size > 0 && data[0] == LUA_SIGNATURE[0]) {
        guiLog("Menu script error: %s is a precompiled chunk; only source text is loaded\n",
               name.c_str());
        return false;
    }
    // "@" makes Lua name the chunk by its file name in messages.
    const std::string chunkName = "@" + name;
    if (luaL_loadbufferx(lua_, data, size, chunkName.c_str(), "t") != LUA_OK)
        return reportError(name);
    return lua_pcall(lua_, 0, 0, 0) == LUA_OK || reportError(name);
}

// Reports the error on top of the stack and pops it; always false.
bool ScriptState::reportError(const std::string& name) {
    // Null when the error value is neither a string nor a number. The text belongs to Lua, so it
    // is logged before the pop.
    const char* message = lua_tostring(lua_, -1);
    guiLog("Menu script error: %s\n",
           message ? message : (name + ": error without a message").c_str());
    lua_pop(lua_, 1);
    return false;
}
