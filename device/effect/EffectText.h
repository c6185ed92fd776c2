#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The effect text our shader compiler writes, read into plain records:
// parameter declarations, techniques of passes, and in each pass its state
// assignments, its vertex shader constant bindings and its shader assembly.

enum class ParameterType { Texture, Matrix, Vector, Dword };

struct EffectParameter {
    std::string name;
    ParameterType type = ParameterType::Vector;
};

// The right-hand side of a state assignment.
struct EffectStateValue {
    enum class Kind { Word, Number, Parameter };
    Kind kind = Kind::Word;
    std::string text; // the word or the parameter name
    uint32_t number = 0;
};

struct StateAssignment {
    std::string name;
    int index = -1; // the [n] of stage states, -1 without
    EffectStateValue value;
    int line = 0;
};

// VertexShaderConstantN[first] = <parameter> or { literal values }.
struct ConstantBinding {
    int firstRegister = 0;
    int registerCount = 1;
    std::string parameter; // empty for a literal
    std::vector<float> values;
    int line = 0;
};

struct EffectPass {
    std::string name;
    std::vector<StateAssignment> states;
    std::vector<ConstantBinding> constants;
    std::string vertexShader; // assembly text, empty when none
    std::string pixelShader;
    int vertexShaderLine = 0;
    int pixelShaderLine = 0;
};

struct EffectTechnique {
    std::string name;
    std::vector<EffectPass> passes;
};

struct EffectDescription {
    std::vector<EffectParameter> parameters;
    std::vector<EffectTechnique> techniques;
};

// False with "line N: reason" in error when the text does not read.
bool parseEffectText(const std::string& text, EffectDescription& out, std::string& error);
