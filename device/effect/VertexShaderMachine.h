#pragma once

#include "device/effect/ShaderArithmetic.h"
#include "device/effect/ShaderProgram.h"

#include <array>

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

// Vertices that one run shades together: each instruction is decoded once
// for all of them, and its loops run over the vertices.
constexpr int kVertexBatch = 64;

// The same for count vertices (at most kVertexBatch): inputs holds
// kVertexInputs registers for each vertex in turn, out one record each.
void runVertexShaders(const ShaderProgram& program, const ShaderVector* inputs, int count,
                      const ShaderVector* constants, VertexShaderOutput* out);
