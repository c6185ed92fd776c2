/*
 * Lets a menu script tie actions to events. catchEvent turns names into an event and keeps it in
 * the run's BindingState; the loadAction calls that follow attach their actions to it, so the
 * order of the calls matters. Elements and animations are looked up by name at once and must
 * already exist. A name that finds none is noted and adds nothing.
 */
#include "gui/MenuSystem.h"
#include "gui/script/BindingState.h"
#include "gui/script/MenuBindings.h"
#include "gui/script/ScriptArgs.h"
#include "gui/script/ScriptState.h"

#include <algorithm>

namespace {

struct NamedCode {
    const char* name;
    int code;
};

// -1 for a name not in the table.
template <size_t N> int codeOf(const NamedCode (&table)[N], const std::string& name) {
    for (const NamedCode& entry : table)
        if (name == entry.name)
            return entry.code;
    return -1;
}

const NamedCode kElementEvents[] = {
    {"EVENT_STATE_NORMAL", EVENT_STATE_NORMAL}, {"EVENT_STATE_OVER", EVENT_STATE_OVER},
    {"EVENT_STATE_PRESS", EVENT_STATE_PRESS},   {"EVENT_STATE_PRESSED", EVENT_STATE_PRESSED},
    {"EVENT_STATE_FOCUS", EVENT_STATE_FOCUS},   {"EVENT_CHANGOPT", EVENT_CHANGOPT}};

// ACTION_ANIM is not in this table because its target is an animation, not an element; loadAction
// handles it first.
const NamedCode kFlagActions[] = {
    {"ACTION_VISIBLE", ACTION_VISIBLE},   {"ACTION_INVISIBLE", ACTION_INVISIBLE},
    {"ACTION_ACTIVE", ACTION_ACTIVE},     {"ACTION_INACTIVE", ACTION_INACTIVE},
    {"ACTION_MOVEABLE", ACTION_MOVEABLE}, {"ACTION_UNMOVEABLE", ACTION_UNMOVEABLE},
    {"ACTION_FOCUS", ACTION_FOCUS},       {"ACTION_UNFOCUS", ACTION_UNFOCUS},
    {"ACTION_CHGSTATE", ACTION_CHGSTATE}, {"ACTION_STORE", ACTION_STORE}};

// PRESSED and FOCUS share state 3.
const NamedCode kStates[] = {
    {"NORMAL", 0}, {"OVER", 1}, {"PRESS", 2}, {"PRESSED", 3}, {"FOCUS", 3}};

// An action joins a list that every event is matched against.
bool chargeAction(lua_State* lua, const BindingState& state) {
    // The price grows with the list: with 100 actions present, the next one costs 100. Callers add
    // the action only when both charges succeed.
    return ScriptState::charge(lua, state.menu->actions().size()) &&
           ScriptState::chargeMemory(lua, sizeof(GuiAction));
}

} // namespace

int catchEvent(lua_State* lua) {
    ScriptArgs args(lua);
    BindingState& state = bindingState(lua);
    const std::string name = args.string();
    // These two events have no source, so they are settled before a second argument is read.
    if (name == "EVENT_BEGIN" || name == "EVENT_RESTART") {
        state.currentEvent = {0, name == "EVENT_BEGIN" ? EVENT_BEGIN : EVENT_RESTART, 0};
        return 0;
    }
    const std::string source = args.string();
    if (name == "EVENT_ANIM_BEGIN" || name == "EVENT_ANIM_END") {
        if (const Animation* animation = state.menu->findAnimationByName(source)) {
            state.currentEvent = {
                animation->id, name == "EVENT_ANIM_BEGIN" ? EVENT_ANIM_BEGIN : EVENT_ANIM_END, 0};
            // Kept apart from the event for ACTION_STORE, which needs the source's id later.
            state.currentSource = animation->id;
        } else {
            state.noteUnmatched(lua, name, source);
        }
        return 0;
    }
    const GuiElement* element = state.menu->findByName(source);
    if (!element) {
        // The event caught before stays current, so later actions still join that one.
        state.noteUnmatched(lua, name, source);
        return 0;
    }
    state.currentSource = element->id;
    const int type = codeOf(kElementEvents, name);
    // Only EVENT_CHANGOPT takes a third argument; the other events carry 0.
    if (type >= 0)
        state.currentEvent = {element->id, type, type == EVENT_CHANGOPT ? args.integer() : 0};
    return 0;
}

int loadAction(lua_State* lua) {
    ScriptArgs args(lua);
    BindingState& state = bindingState(lua);
    const std::string name = args.string();
    const std::string target = args.string();
    if (name == "ACTION_ANIM") {
        const int group = args.integer();
        if (const Animation* animation = state.menu->findAnimationByName(target)) {
            if (chargeAction(lua, state))
                state.menu->addAction(state.currentEvent, ACTION_ANIM, animation->id, group);
        } else {
            state.noteUnmatched(lua, name, target);
        }
        return 0;
    }
    const int type = codeOf(kFlagActions, name);
    const GuiElement* element = state.menu->findByName(target);
    // Only a known action with a missing target is noted; an unknown action name is passed over
    // silently.
    if (type >= 0 && !element)
        state.noteUnmatched(lua, name, target);
    if (type < 0 || !element)
        return 0;
    int param = 0;
    if (type == ACTION_CHGSTATE)
        param = std::max(codeOf(kStates, args.string()), 0);
    if (!chargeAction(lua, state))
        return 0;
    // ACTION_STORE records the source last caught instead of its named target, though that target
    // must still exist to get this far.
    state.menu->addAction(state.currentEvent, type,
                          type == ACTION_STORE ? state.currentSource : element->id, param);
    return 0;
}
