#pragma once

#include "device/DeviceTypes.h"

#include <string>

// Names of the effect text's states and values in device terms.

struct EffectStateName {
    bool stage = false; // a texture-stage state (named with [n])
    int state = 0;      // RenderState or TextureStageState
};

// false for a name the device has no state for. "Texture" is not here: it
// binds a texture parameter.
bool effectStateByName(const std::string& name, EffectStateName& out);

// The value of a word for that state ("True", "Modulate", "Ccw", "Incr",
// ...), compared ignoring case; false for a word the state does not take.
bool effectStateValue(const EffectStateName& state, const std::string& word, uint32_t& out);
