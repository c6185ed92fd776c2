/*
 * Keeps the last values given for render, stage and sampler states, textures, lights and
 * transforms, in tables indexed by enum value or number. Each setter checks its indices first and
 * returns false with nothing changed when one is out of range; the getters answer the same case
 * with a zero, null or default value. Textures are held as plain pointers, so unbindTexture has to
 * run before a bound texture is destroyed.
 */
#include "device/DeviceState.h"

#include <algorithm>

namespace {
// States arrive as enums cast from numbers read out of effect files, so a
// value below zero is as possible as one past the end.
template <class E> bool known(E value, E count) {
    // Count itself is refused, being one past the last valid value.
    return static_cast<int>(value) >= 0 && value < count;
}

// Call only after the range check: a negative value would turn into a huge index.
template <class E> size_t slot(E value) {
    return static_cast<size_t>(value);
}

// Projection serves as the upper bound, so a transform type placed after it in the enum would be
// refused.
bool knownTransform(TransformType type) {
    return static_cast<int>(type) >= 0 && type <= TransformType::Projection;
}
} // namespace

// At least one stage is kept, so a request for 0 gives 1.
DeviceState::DeviceState(int stages)
    : stages_(std::clamp(stages, 1, kMaxStages)), lights_(static_cast<size_t>(kLights)),
      lightEnabled_(static_cast<size_t>(kLights), false) {}

bool DeviceState::setRenderState(RenderState state, uint32_t value) {
    if (!known(state, RenderState::Count))
        return false;
    renderStates_[slot(state)] = value;
    return true;
}

bool DeviceState::setTextureStageState(int stage, TextureStageState state, uint32_t value) {
    if (!validStage(stage) || !known(state, TextureStageState::Count))
        return false;
    stageStates_[slot(stage)][slot(state)] = value;
    return true;
}

bool DeviceState::setSamplerState(int stage, SamplerState state, uint32_t value) {
    if (!validStage(stage) || !known(state, SamplerState::Count))
        return false;
    samplerStates_[slot(stage)][slot(state)] = value;
    return true;
}

bool DeviceState::setTexture(int stage, DeviceTexture* texture) {
    if (!validStage(stage))
        return false;
    textures_[slot(stage)] = texture;
    return true;
}

bool DeviceState::setLight(int index, const Light& light) {
    if (!validLight(index))
        return false;
    lights_[slot(index)] = light;
    return true;
}

bool DeviceState::enableLight(int index, bool enable) {
    if (!validLight(index))
        return false;
    lightEnabled_[slot(index)] = enable;
    return true;
}

bool DeviceState::setTransform(TransformType type, const Matrix4& matrix) {
    if (!knownTransform(type))
        return false;
    transforms_[slot(type)] = matrix;
    return true;
}

uint32_t DeviceState::renderState(RenderState state) const {
    return known(state, RenderState::Count) ? renderStates_[slot(state)] : 0;
}

uint32_t DeviceState::textureStageState(int stage, TextureStageState state) const {
    if (!validStage(stage) || !known(state, TextureStageState::Count))
        return 0;
    return stageStates_[slot(stage)][slot(state)];
}

uint32_t DeviceState::samplerState(int stage, SamplerState state) const {
    if (!validStage(stage) || !known(state, SamplerState::Count))
        return 0;
    return samplerStates_[slot(stage)][slot(state)];
}

DeviceTexture* DeviceState::texture(int stage) const {
    return validStage(stage) ? textures_[slot(stage)] : nullptr;
}

const Light& DeviceState::light(int index) const {
    // The result is a reference, so an invalid index needs an object that outlives the call.
    static const Light none;
    return validLight(index) ? lights_[slot(index)] : none;
}

bool DeviceState::lightEnabled(int index) const {
    return validLight(index) && lightEnabled_[slot(index)];
}

Matrix4 DeviceState::transform(TransformType type) const {
    if (!knownTransform(type))
        return Matrix4{};
    return transforms_[slot(type)];
}

// Lights are only switched off: their descriptions and the transforms keep their values.
void DeviceState::clearStates() {
    renderStates_ = {};
    stageStates_ = {};
    samplerStates_ = {};
    textures_ = {};
    std::fill(lightEnabled_.begin(), lightEnabled_.end(), false);
}

// Clears every stage that holds the texture, since one may be bound to several. The const_cast
// only gives std::replace a matching type to compare; nothing is written through the pointer.
void DeviceState::unbindTexture(const DeviceTexture* texture) {
    std::replace(textures_.begin(), textures_.end(), const_cast<DeviceTexture*>(texture),
                 static_cast<DeviceTexture*>(nullptr));
}
