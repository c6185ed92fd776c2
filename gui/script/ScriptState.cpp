#include "gui/script/ScriptState.h"

#include "gui/GuiLog.h"

#include <lua.hpp>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {
// The hook runs every this many instructions; the cap is checked there.
constexpr int kHookInterval = 10000;
} // namespace

ScriptState::ScriptState(long instructionLimit, size_t memoryLimit)
    : instructionLimit_(instructionLimit), memoryLimit_(memoryLimit) {
    lua_ = lua_newstate(allocate, this);
    if (!lua_)
        return;
    ScriptState* self = this;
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
    const size_t held = block ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        self->memoryUsed_ -= held;
        return nullptr;
    }
    if (newSize > held && self->memoryUsed_ - held + newSize > self->memoryLimit_)
        return nullptr; // Lua turns this into a "not enough memory" error
    void* grown = std::realloc(block, newSize);
    if (grown)
        self->memoryUsed_ = self->memoryUsed_ - held + newSize;
    return grown;
}

void ScriptState::countInstructions(lua_State* lua, lua_Debug* debug) {
    ScriptState& self = of(lua);
    self.instructions_ += kHookInterval;
    if (self.instructions_ <= self.instructionLimit_)
        return;
    lua_getinfo(lua, "Sl", debug);
    luaL_error(lua, "%s:%d: menu script stopped after %I instructions (endless loop?)",
               debug->short_src, debug->currentline,
               static_cast<lua_Integer>(self.instructionLimit_));
}

void ScriptState::charge(lua_State* lua, size_t units) {
    ScriptState& self = of(lua);
    self.instructions_ += static_cast<long>(std::min<size_t>(units, LONG_MAX / 2));
    if (self.instructions_ > self.instructionLimit_)
        luaL_error(lua, "menu script stopped: it builds more than %I instructions' worth",
                   static_cast<lua_Integer>(self.instructionLimit_));
}

void ScriptState::registerFunction(const char* name, ScriptFunction function) {
    if (!lua_)
        return;
    lua_pushcfunction(lua_, function);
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
    instructions_ = 0;
    // "@" makes Lua name the chunk by its file name in messages.
    const std::string chunkName = "@" + name;
    if (luaL_loadbufferx(lua_, data, size, chunkName.c_str(), "bt") != LUA_OK)
        return reportError(name);
    return lua_pcall(lua_, 0, 0, 0) == LUA_OK || reportError(name);
}

// Reports the error on top of the stack and pops it; always false.
bool ScriptState::reportError(const std::string& name) {
    const char* message = lua_tostring(lua_, -1);
    guiLog("Menu script error: %s\n",
           message ? message : (name + ": error without a message").c_str());
    lua_pop(lua_, 1);
    return false;
}
