#pragma once

#include "device/effect/ShaderProgram.h"

#include <array>

using ShaderVector = std::array<float, 4>;

// What one run of a vertex shader leaves in its output registers. Outputs
// the program does not write keep these starting values.
struct VertexShaderOutput {
    ShaderVector position{{0, 0, 0, 1}};
    std::array<ShaderVector, 2> colors{{{{1, 1, 1, 1}}, {{0, 0, 0, 0}}}};
    std::array<ShaderVector, ShaderProgram::kVertexTexOutputs> texCoords{};
    float fog = 0;
    float pointSize = 1;
};

// Runs a vs.1.1 program for one vertex on the CPU. inputs are the v
// registers, constants the c registers; a relative constant read outside
// the registers gives zeros.
void runVertexShader(const ShaderProgram& program, const ShaderVector* inputs,
                     const ShaderVector* constants, VertexShaderOutput& out);
