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

    // A global function of the script. It is called through a guard that
    // raises its error (fail, a refused charge, a C++ exception) only once
    // it has returned: Lua's errors jump without unwinding, so no Lua error
    // may be raised while a C++ object of the function is alive.
    void registerFunction(const char* name, ScriptFunction function);

    // A text chunk; a precompiled chunk is refused, since Lua does not
    // check bytecode. On any error Lua's message, which starts with the
    // script name and line, goes to the GUI log (standard error and log.txt)
    // and the result is false; what the script did before the error stays
    // done.
    bool runFile(const std::string& path);
    bool runBuffer(const char* data, size_t size, const std::string& name);

    // Work done by a registered function on the script's behalf (lists it
    // re-sorted, objects it built), counted against the same cap as the
    // instructions so that a script cannot build without bound. False once
    // the cap is passed: the function then returns at once, and the script
    // stops with a message when it has returned.
    static bool charge(lua_State* lua, size_t units);
    // Bytes a registered function is about to allocate and keep for the
    // script, counted against the memory cap together with Lua's own
    // allocations, before they are allocated. False when they do not fit:
    // the function then allocates nothing and returns, and the script stops
    // with "menu script stopped: not enough memory ...".
    static bool chargeMemory(lua_State* lua, size_t bytes);
    // A registered function refuses its arguments: the script stops with the
    // message, after the script's name and line, when the function returns.
    // The first failure of a call is the one reported.
    static void fail(lua_State* lua, const char* format, ...) __attribute__((format(printf, 2, 3)));
    size_t memoryUsed() const { return memoryUsed_; }

    // A pointer the registered functions find through their lua_State.
    void setContext(void* context) { context_ = context; }
    static void* context(lua_State* lua);

  private:
    static void* allocate(void* self, void* block, size_t oldSize, size_t newSize);
    static void countInstructions(lua_State* lua, struct lua_Debug* debug);
    static ScriptState& of(lua_State* lua);
    static int callRegistered(lua_State* lua);
    bool reportError(const std::string& name);

    lua_State* lua_ = nullptr;
    void* context_ = nullptr;
    long instructionLimit_;
    long instructions_ = 0;
    size_t memoryLimit_;
    size_t memoryUsed_ = 0;
    // The pending error of the registered function being called; empty: none.
    char failure_[256] = "";
};
