#include "device/effect/VertexShaderMachine.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// D3D clamps the scalar results of log and rsq rather than giving infinity.
constexpr float kLargest = FLT_MAX;

float dot3(const ShaderVector& a, const ShaderVector& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

float dot4(const ShaderVector& a, const ShaderVector& b) {
    return dot3(a, b) + a[3] * b[3];
}

ShaderVector splat(float value) {
    return {{value, value, value, value}};
}

ShaderVector reciprocal(float x, bool squareRoot) {
    if (squareRoot)
        x = std::fabs(x);
    if (x == 0)
        return splat(kLargest);
    if (x == 1)
        return splat(1);
    return splat(squareRoot ? 1 / std::sqrt(x) : 1 / x);
}

ShaderVector logarithm(float x) {
    x = std::fabs(x);
    return splat(x == 0 ? -kLargest : std::log2(x));
}

// expp: 2^floor(w), the fraction of w, an approximation of 2^w, 1.
ShaderVector partialExp(float w) {
    float whole = std::floor(w);
    return {{std::exp2(whole), w - whole, std::exp2(w), 1}};
}

// logp: exponent, mantissa in [1, 2), log2 of |w|, 1.
ShaderVector partialLog(float w) {
    float x = std::fabs(w);
    if (x == 0)
        return {{-kLargest, 1, -kLargest, 1}};
    float exponent = std::floor(std::log2(x));
    return {{exponent, x / std::exp2(exponent), std::log2(x), 1}};
}

// lit: x = N.L, y = N.H, w = specular power clamped to +-128.
ShaderVector lighting(const ShaderVector& s) {
    float power = std::clamp(s[3], -128.0f, 128.0f);
    ShaderVector result{{1, 0, 0, 1}};
    if (s[0] > 0) {
        result[1] = s[0];
        if (s[1] > 0)
            result[2] = std::pow(s[1], power);
    }
    return result;
}

class Machine {
  public:
    Machine(const ShaderVector* inputs, const ShaderVector* constants, VertexShaderOutput& out)
        : inputs_(inputs), constants_(constants), out_(out) {}

    void run(const std::vector<Instruction>& code) {
        for (const Instruction& instruction : code)
            execute(instruction);
    }

  private:
    ShaderVector fetch(const SourceOperand& s) const {
        ShaderVector raw{};
        switch (s.file) {
        case RegisterFile::Temp:
            raw = temps_[static_cast<size_t>(s.index)];
            break;
        case RegisterFile::Input:
            raw = inputs_[s.index];
            break;
        case RegisterFile::Const: {
            int index = s.index + (s.relative ? address_ : 0);
            if (index >= 0 && index < ShaderProgram::kVertexConstants)
                raw = constants_[index];
            break;
        }
        default:
            break;
        }
        ShaderVector value;
        for (size_t i = 0; i < 4; ++i)
            value[i] = raw[s.swizzle[i]] * (s.negate ? -1.0f : 1.0f);
        return value;
    }

    // A matrix instruction's rows: count dot products of src0 with the
    // consecutive registers from src1 on.
    void matrix(const Instruction& in, int size, int rows, ShaderVector& result) const {
        ShaderVector v = fetch(in.src[0]);
        SourceOperand row = in.src[1];
        for (int k = 0; k < rows; ++k) {
            ShaderVector m = fetch(row);
            result[static_cast<size_t>(k)] = size == 4 ? dot4(v, m) : dot3(v, m);
            ++row.index;
        }
    }

    void execute(const Instruction& in) {
        ShaderVector a = in.sourceCount > 0 ? fetch(in.src[0]) : ShaderVector{};
        ShaderVector b = in.sourceCount > 1 ? fetch(in.src[1]) : ShaderVector{};
        ShaderVector c = in.sourceCount > 2 ? fetch(in.src[2]) : ShaderVector{};
        ShaderVector r{};
        auto each = [&](auto f) {
            for (size_t i = 0; i < 4; ++i)
                r[i] = f(a[i], b[i], c[i]);
        };
        switch (in.op) {
        case Opcode::Mov:
            r = a;
            break;
        case Opcode::Add:
            each([](float x, float y, float) { return x + y; });
            break;
        case Opcode::Sub:
            each([](float x, float y, float) { return x - y; });
            break;
        case Opcode::Mul:
            each([](float x, float y, float) { return x * y; });
            break;
        case Opcode::Mad:
            each([](float x, float y, float z) { return x * y + z; });
            break;
        case Opcode::Dp3:
            r = splat(dot3(a, b));
            break;
        case Opcode::Dp4:
            r = splat(dot4(a, b));
            break;
        case Opcode::Rsq:
            r = reciprocal(a[3], true);
            break;
        case Opcode::Rcp:
            r = reciprocal(a[3], false);
            break;
        case Opcode::Min:
            each([](float x, float y, float) { return x < y ? x : y; });
            break;
        case Opcode::Max:
            each([](float x, float y, float) { return x >= y ? x : y; });
            break;
        case Opcode::Sge:
            each([](float x, float y, float) { return x >= y ? 1.0f : 0.0f; });
            break;
        case Opcode::Slt:
            each([](float x, float y, float) { return x < y ? 1.0f : 0.0f; });
            break;
        case Opcode::Exp:
            r = splat(std::exp2(a[3]));
            break;
        case Opcode::Expp:
            r = partialExp(a[3]);
            break;
        case Opcode::Log:
            r = logarithm(a[3]);
            break;
        case Opcode::Logp:
            r = partialLog(a[3]);
            break;
        case Opcode::Lit:
            r = lighting(a);
            break;
        case Opcode::Dst:
            r = {{1, a[1] * b[1], a[2], b[3]}};
            break;
        case Opcode::Frc:
            each([](float x, float, float) { return x - std::floor(x); });
            break;
        case Opcode::M4x4:
            matrix(in, 4, 4, r);
            break;
        case Opcode::M4x3:
            matrix(in, 4, 3, r);
            break;
        case Opcode::M3x4:
            matrix(in, 3, 4, r);
            break;
        case Opcode::M3x3:
            matrix(in, 3, 3, r);
            break;
        case Opcode::M3x2:
            matrix(in, 3, 2, r);
            break;
        default:
            return;
        }
        store(in.dest, r);
    }

    void store(const DestOperand& d, const ShaderVector& r) {
        if (d.file == RegisterFile::Address) {
            // vs.1.1 loads the address register rounding down.
            address_ = static_cast<int>(std::floor(std::clamp(r[0], -1024.0f, 1024.0f)));
            return;
        }
        ShaderVector* target = nullptr;
        switch (d.file) {
        case RegisterFile::Temp:
            target = &temps_[static_cast<size_t>(d.index)];
            break;
        case RegisterFile::OutPos:
            target = &out_.position;
            break;
        case RegisterFile::OutColor:
            target = &out_.colors[static_cast<size_t>(d.index)];
            break;
        case RegisterFile::OutTex:
            target = &out_.texCoords[static_cast<size_t>(d.index)];
            break;
        case RegisterFile::OutFog:
            if (d.mask & 1)
                out_.fog = r[0];
            return;
        case RegisterFile::OutPoint:
            if (d.mask & 1)
                out_.pointSize = r[0];
            return;
        default:
            return;
        }
        for (size_t i = 0; i < 4; ++i)
            if (d.mask & (1u << i))
                (*target)[i] = r[i];
    }

    const ShaderVector* inputs_;
    const ShaderVector* constants_;
    VertexShaderOutput& out_;
    std::array<ShaderVector, ShaderProgram::kVertexTemps> temps_{};
    int address_ = 0;
};

} // namespace

void runVertexShader(const ShaderProgram& program, const ShaderVector* inputs,
                     const ShaderVector* constants, VertexShaderOutput& out) {
    Machine(inputs, constants, out).run(program.code);
}
