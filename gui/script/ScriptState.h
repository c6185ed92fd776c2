#pragma once

#include <cstddef>
#include <string>

struct lua_State;
using ScriptFunction = int (*)(lua_State*);

// A Lua state for one run of a menu script. No standard library is opened,
// so a script reaches no file, process or OS call: only the functions
// registered here. A script runs under two caps, so that a broken or hostile
// one cannot freeze or exhaust the start of the game: a count of virtual
// machine instructions and a memory budget.
class ScriptState {
  public:
    static constexpr long kInstructionLimit = 20'000'000;
    static constexpr size_t kMemoryLimit = size_t{64} << 20;

    explicit ScriptState(long instructionLimit = kInstructionLimit,
                         size_t memoryLimit = kMemoryLimit);
    ~ScriptState();
    ScriptState(const ScriptState&) = delete;
    ScriptState& operator=(const ScriptState&) = delete;

    // False when Lua could not make a state; nothing else works then.
    bool opened() const { return lua_ != nullptr; }
    lua_State* lua() const { return lua_; }

    // A global function of the script.
    void registerFunction(const char* name, ScriptFunction function);

    // A text chunk or a precompiled luac5.4 chunk. On any error Lua's
    // message, which starts with the script name and line, goes to the GUI
    // log (standard error and log.txt) and the result is false; what the
    // script did before the error stays done.
    bool runFile(const std::string& path);
    bool runBuffer(const char* data, size_t size, const std::string& name);

    // Work done by a registered function on the script's behalf (memory it
    // allocated, lists it re-sorted), counted against the same cap as the
    // instructions so that a script cannot build without bound. Raises a Lua
    // error once the cap is passed.
    static void charge(lua_State* lua, size_t units);

    // A pointer the registered functions find through their lua_State.
    void setContext(void* context) { context_ = context; }
    static void* context(lua_State* lua);

  private:
    static void* allocate(void* self, void* block, size_t oldSize, size_t newSize);
    static void countInstructions(lua_State* lua, struct lua_Debug* debug);
    static ScriptState& of(lua_State* lua);
    bool reportError(const std::string& name);

    lua_State* lua_ = nullptr;
    void* context_ = nullptr;
    long instructionLimit_;
    long instructions_ = 0;
    size_t memoryLimit_;
    size_t memoryUsed_ = 0;
};
