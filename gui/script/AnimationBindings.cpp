#include "gui/MenuSystem.h"
#include "gui/script/BindingState.h"
#include "gui/script/MenuBindings.h"
#include "gui/script/ScriptArgs.h"
#include "gui/script/ScriptState.h"

namespace {

// An unknown name is CONSTANT.
int interpolationCode(const std::string& name) {
    if (name == "LINEAR")
        return LINEAR;
    if (name == "SMOOTH")
        return SMOOTH;
    return CONSTANT;
}

size_t keyCount(const Animation& animation) {
    size_t keys = 0;
    for (const AnimationTrack& track : animation.tracks)
        for (const auto& channel : track.channels)
            keys += channel.size();
    return keys;
}

} // namespace

// Track and key arrays are paid for before they are allocated, in time and
// in memory, so that a script asking for a billion of them stops with a
// message instead.
int setAnimation(lua_State* lua) {
    ScriptArgs args(lua);
    const std::string name = args.string();
    const int trackCount = args.integer();
    const float duration = args.real();
    const int mode = args.integer();
    const size_t tracks = trackCount > 0 ? static_cast<size_t>(trackCount) : 0;
    if (!ScriptState::charge(lua, tracks * sizeof(AnimationTrack) / 8) ||
        !ScriptState::chargeMemory(lua, tracks * sizeof(AnimationTrack)))
        return 0;
    bindingState(lua).builder.setAnimation(name, trackCount, duration, mode);
    return 0;
}

int animate(lua_State* lua) {
    ScriptArgs args(lua);
    BindingState& state = bindingState(lua);
    state.builder.animate(*state.menu, args.string());
    return 0;
}

int setCurve(lua_State* lua) {
    ScriptArgs args(lua);
    const int channel = channelIndex(args.string().c_str());
    const int keys = args.integer();
    // The track under construction holds the keys, and so does its copy in
    // the animation once it is committed.
    const size_t keyBytes =
        channel >= 0 && keys > 0 ? static_cast<size_t>(keys) * sizeof(AnimationKey) : 0;
    if (!ScriptState::charge(lua, keyBytes / 8) || !ScriptState::chargeMemory(lua, 2 * keyBytes))
        return 0;
    bindingState(lua).builder.setCurve(channel, keys);
    return 0;
}

int addKeyFrame(lua_State* lua) {
    ScriptArgs args(lua);
    const float time = args.real();
    const int channel = channelIndex(args.string().c_str());
    const float value = args.real();
    const int interpolation = interpolationCode(args.string());
    bindingState(lua).builder.addKeyFrame(time, channel, value, interpolation);
    return 0;
}

// The menu keeps a copy of the animation.
int endAnim(lua_State* lua) {
    BindingState& state = bindingState(lua);
    const Animation& animation = state.builder.animation();
    const size_t bytes = sizeof(Animation) + animation.name.size() +
                         animation.tracks.size() * sizeof(AnimationTrack) +
                         keyCount(animation) * sizeof(AnimationKey);
    if (!ScriptState::charge(lua, bytes / 8 + state.menu->animations().size()) ||
        !ScriptState::chargeMemory(lua, bytes))
        return 0;
    state.builder.endAnim(*state.menu);
    return 0;
}
