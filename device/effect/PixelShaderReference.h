#pragma once

#include "device/effect/VertexShaderMachine.h"

#include <functional>

// What a pixel shader reads at one pixel.
struct PixelInputs {
    std::array<ShaderVector, ShaderProgram::kPixelTexCoords> texCoords{};
    std::array<ShaderVector, ShaderProgram::kPixelColors> colors{};
};

// The texel of a stage at (u, v).
using PixelSampler = std::function<ShaderVector(int stage, float u, float v)>;

// Runs a ps.1.4 program for one pixel on the CPU: the colour it leaves in
// r0, clamped to 0..1. killed tells whether texkill dropped the pixel.
ShaderVector runPixelShader(const ShaderProgram& program, const PixelInputs& inputs,
                            const PixelSampler& sample, bool* killed = nullptr);

// ps.1.4 arithmetic keeps values within +-8.
constexpr float kPixelRange = 8.0f;
