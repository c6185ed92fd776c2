#pragma once

#include "gui/AnimationBuilder.h"
#include "gui/GuiEvents.h"
#include "gui/script/ScriptState.h"

#include <string>
#include <string_view>
#include <vector>

class GuiElement;
class MenuSystem;
class Renderer;
struct lua_State;

// A picture the script named, and the texture made from it.
struct CachedTexture {
    std::string path;
    int slot = -1;
};

// What the bindings share while one script runs; it lives exactly as long as
// the run, so nothing of it leaks into the next one.
struct BindingState {
    MenuSystem* menu = nullptr;
    Renderer* renderer = nullptr;
    GuiElement* current = nullptr; // the element created last
    std::vector<CachedTexture> textures;
    AnimationBuilder builder;
    GuiEvent currentEvent{-1, -1, 0};
    int currentSource = 0;
    // Where to list the names that matched nothing; none: not listed.
    std::vector<std::string>* unmatched = nullptr;

    // The line is paid for from the script's memory.
    void noteUnmatched(lua_State* lua, const std::string& call, const std::string& name) {
        const std::string_view tail = " names nothing";
        if (unmatched && ScriptState::chargeMemory(lua, call.size() + name.size() + tail.size() +
                                                            sizeof(std::string) + 2))
            unmatched->push_back(call + ": " + name + std::string(tail));
    }
};

// The state of the run the calling script belongs to.
BindingState& bindingState(lua_State* lua);
