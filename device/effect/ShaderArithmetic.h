#pragma once

#include "device/effect/ShaderProgram.h"

#include <array>

using ShaderVector = std::array<float, 4>;

// The arithmetic that vertex and pixel shaders share, written once so that
// both machines compute it alike. What differs stays with each machine: the
// vertex shader's scalar and matrix operations, the pixel shader's source
// modifiers, result shifts and its +-8 range.

inline float dot3(const ShaderVector& a, const ShaderVector& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline float dot4(const ShaderVector& a, const ShaderVector& b) {
    return dot3(a, b) + a[3] * b[3];
}

inline ShaderVector splat(float value) {
    return {{value, value, value, value}};
}

// Calls apply with the per-component function of a componentwise
// operation (mov, add, sub, mul, mad); false for any other operation.
template <class Apply> bool componentwise(Opcode op, Apply&& apply) {
    switch (op) {
    case Opcode::Mov:
        apply([](float x, float, float) { return x; });
        return true;
    case Opcode::Add:
        apply([](float x, float y, float) { return x + y; });
        return true;
    case Opcode::Sub:
        apply([](float x, float y, float) { return x - y; });
        return true;
    case Opcode::Mul:
        apply([](float x, float y, float) { return x * y; });
        return true;
    case Opcode::Mad:
        apply([](float x, float y, float z) { return x * y + z; });
        return true;
    default:
        return false;
    }
}

// dp3 and dp4: the product in every component; false for other operations.
inline bool dotProduct(Opcode op, const ShaderVector& a, const ShaderVector& b, ShaderVector& r) {
    if (op != Opcode::Dp3 && op != Opcode::Dp4)
        return false;
    r = splat(op == Opcode::Dp3 ? dot3(a, b) : dot4(a, b));
    return true;
}
