#pragma once

#include "device/DeviceTypes.h"
#include "engine/math/Matrix4.h"

#include <array>
#include <vector>

class DeviceTexture;

// The fixed-function state a device was given: render, texture-stage and
// sampler states, bound textures, transforms, lights and material. Every
// backend keeps it here and checks its arguments here, so that they agree on
// what is refused; each backend then applies what changed in its own way.
class DeviceState {
  public:
    static constexpr int kMaxStages = 8;
    static constexpr int kLights = 1024;

    // stages: how many texture stages the backend drives (1..kMaxStages).
    explicit DeviceState(int stages);

    int stages() const { return stages_; }
    bool validStage(int stage) const { return stage >= 0 && stage < stages_; }
    static bool validLight(int index) { return index >= 0 && index < kLights; }

    // Each setter returns false and changes nothing when the state, the stage,
    // the light index or the transform is out of range.
    bool setRenderState(RenderState state, uint32_t value);
    bool setTextureStageState(int stage, TextureStageState state, uint32_t value);
    bool setSamplerState(int stage, SamplerState state, uint32_t value);
    bool setTexture(int stage, DeviceTexture* texture);
    bool setLight(int index, const Light& light);
    bool enableLight(int index, bool enable);
    void setMaterial(const Material& material) { material_ = material; }
    bool setTransform(TransformType type, const Matrix4& matrix);

    // Out-of-range questions answer 0, nullptr, false or a default record.
    uint32_t renderState(RenderState state) const;
    uint32_t textureStageState(int stage, TextureStageState state) const;
    uint32_t samplerState(int stage, SamplerState state) const;
    DeviceTexture* texture(int stage) const;
    const Light& light(int index) const;
    bool lightEnabled(int index) const;
    const Material& material() const { return material_; }
    Matrix4 transform(TransformType type) const;

    // Render, stage and sampler states to 0, no texture bound, every light
    // off; lights, material and transforms stay.
    void clearStates();
    void clearTransforms() { transforms_ = {}; }
    // Forgets a texture that is going away, wherever it is bound.
    void unbindTexture(const DeviceTexture* texture);

  private:
    using StageStates = std::array<uint32_t, static_cast<size_t>(TextureStageState::Count)>;
    using SamplerStates = std::array<uint32_t, static_cast<size_t>(SamplerState::Count)>;

    int stages_;
    std::array<uint32_t, static_cast<size_t>(RenderState::Count)> renderStates_{};
    std::array<StageStates, kMaxStages> stageStates_{};
    std::array<SamplerStates, kMaxStages> samplerStates_{};
    std::array<DeviceTexture*, kMaxStages> textures_{};
    std::array<Matrix4, 3> transforms_;
    std::vector<Light> lights_;
    std::vector<bool> lightEnabled_;
    Material material_;
};
