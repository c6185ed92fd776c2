/*
 * Interprets a vertex shader on the CPU for a batch of up to kVertexBatch vertices.
 * runVertexShaders builds a Machine for each call, which goes through the instruction list once,
 * in order. For each instruction, fetch copies the operands of every vertex into a_, b_ and c_,
 * the operation fills r_, and store writes r_ to the destination under its mask. Because results
 * reach the registers only in that last step, an instruction may write a register it also reads.
 * Temporaries and the address register live in the Machine, so nothing carries over between calls.
 */
#include "device/effect/VertexShaderMachine.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// D3D clamps the scalar results of log and rsq rather than giving infinity.
constexpr float kLargest = FLT_MAX;

// Zero of either sign gives kLargest instead of a division by it. The root works on the magnitude,
// so rsq of -4 is 1 / sqrt(4) = 0.5, while rcp of -4 keeps its sign and gives -0.25.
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
    // floor rounds down for negative w too, so the fraction is never negative: w = -1.25 gives
    // 2^-2 = 0.25 and -1.25 + 2 = 0.75.
    float whole = std::floor(w);
    return {{std::exp2(whole), w - whole, std::exp2(w), 1}};
}

// logp: exponent, mantissa in [1, 2), log2 of |w|, 1.
ShaderVector partialLog(float w) {
    float x = std::fabs(w);
    if (x == 0)
        return {{-kLargest, 1, -kLargest, 1}};
    // Dividing by the power of two at or below x leaves the mantissa: w = -10 gives exponent 3, 10
    // / 8 = 1.25 and log2 3.32.
    float exponent = std::floor(std::log2(x));
    return {{exponent, x / std::exp2(exponent), std::log2(x), 1}};
}

// lit: x = N.L, y = N.H, w = specular power clamped to +-128.
ShaderVector lighting(const ShaderVector& s) {
    float power = std::clamp(s[3], -128.0f, 128.0f);
    ShaderVector result{{1, 0, 0, 1}};
    // The specular term is nested in the diffuse test, so a surface turned away from the light
    // gets no highlight. Testing s[1] as well keeps negative bases from pow, which gives NaN for
    // them with fractional powers.
    if (s[0] > 0) {
        result[1] = s[0];
        if (s[1] > 0)
            result[2] = std::pow(s[1], power);
    }
    return result;
}

using Lanes = std::array<ShaderVector, kVertexBatch>;

// Runs the program over a batch of vertices: every instruction is decoded
// once and its operation applied to each vertex, with registers held per
// vertex.
class Machine {
  public:
    Machine(const ShaderVector* inputs, int count, const ShaderVector* constants,
            VertexShaderOutput* out)
        : inputs_(inputs), count_(count), constants_(constants), out_(out) {}

    void run(const std::vector<Instruction>& code) {
        for (const Instruction& instruction : code)
            execute(instruction);
    }

  private:
    // A relative index can land outside the registers, so the range is checked here. The zero
    // vector is static because a reference is returned.
    const ShaderVector& constant(int index) const {
        static const ShaderVector kZero{};
        return index >= 0 && index < ShaderProgram::kVertexConstants ? constants_[index] : kZero;
    }

    // The operand's raw value for one vertex. A matrix instruction reads the
    // registers after its operand's, which may run past the file's end: those
    // read as 0.
    const ShaderVector& raw(const SourceOperand& s, int lane) const {
        static const ShaderVector kZero{};
        switch (s.file) {
        case RegisterFile::Temp:
            if (s.index < 0 || s.index >= ShaderProgram::kVertexTemps)
                return kZero;
            return temps_[static_cast<size_t>(s.index)][static_cast<size_t>(lane)];
        case RegisterFile::Input:
            if (s.index < 0 || s.index >= ShaderProgram::kVertexInputs)
                return kZero;
            return inputs_[lane * ShaderProgram::kVertexInputs + s.index];
        case RegisterFile::Const:
            return constant(s.index + (s.relative ? address_[static_cast<size_t>(lane)] : 0));
        default:
            return kZero;
        }
    }

    // The operand for every vertex, swizzled and negated.
    void fetch(const SourceOperand& s, Lanes& out) const {
        const size_t x = s.swizzle[0], y = s.swizzle[1], z = s.swizzle[2], w = s.swizzle[3];
        const float sign = s.negate ? -1.0f : 1.0f;
        // A constant read without the address register is the same for all.
        int lanes = s.file == RegisterFile::Const && !s.relative ? 1 : count_;
        for (int lane = 0; lane < lanes; ++lane) {
            const ShaderVector& r = raw(s, lane);
            out[static_cast<size_t>(lane)] = {{r[x] * sign, r[y] * sign, r[z] * sign, r[w] * sign}};
        }
        // Spreads a constant read once over the other vertices, so the operations need no special
        // case; when every lane was read, the range is empty. count_ has to be at least 1, or the
        // range would run backwards.
        std::fill(out.begin() + lanes, out.begin() + count_, out[0]);
    }

    // A matrix instruction's rows: count dot products of src0 with the
    // consecutive registers from src1 on; the components after them are 0.
    void matrix(const Instruction& in, int size, int rows) {
        // Clears all four components first, since m4x3 for example sets only three and r_ still
        // holds the previous instruction's result.
        for (int lane = 0; lane < count_; ++lane)
            r_[static_cast<size_t>(lane)] = ShaderVector{};
        SourceOperand row = in.src[1];
        for (int k = 0; k < rows; ++k) {
            // b_ is free for the rows because execute fetches only the first source of a matrix
            // instruction.
            fetch(row, b_);
            for (int lane = 0; lane < count_; ++lane) {
                const ShaderVector& v = a_[static_cast<size_t>(lane)];
                const ShaderVector& m = b_[static_cast<size_t>(lane)];
                r_[static_cast<size_t>(lane)][static_cast<size_t>(k)] =
                    size == 4 ? dot4(v, m) : dot3(v, m);
            }
            ++row.index;
        }
    }

    // The operations of the vertex shader alone, for one vertex.
    static bool vertexOnly(Opcode op, const ShaderVector& a, const ShaderVector& b,
                           ShaderVector& r) {
        auto each = [&](auto f) {
            for (size_t i = 0; i < 4; ++i)
                r[i] = f(a[i], b[i]);
        };
        switch (op) {
        // The scalar operations read w of the swizzled source. A replicating swizzle such as .x
        // has put its component there as well.
        case Opcode::Rsq:
            r = reciprocal(a[3], true);
            return true;
        case Opcode::Rcp:
            r = reciprocal(a[3], false);
            return true;
        case Opcode::Min:
            each([](float x, float y) { return x < y ? x : y; });
            return true;
        case Opcode::Max:
            each([](float x, float y) { return x >= y ? x : y; });
            return true;
        case Opcode::Sge:
            each([](float x, float y) { return x >= y ? 1.0f : 0.0f; });
            return true;
        case Opcode::Slt:
            each([](float x, float y) { return x < y ? 1.0f : 0.0f; });
            return true;
        case Opcode::Exp:
            r = splat(std::exp2(a[3]));
            return true;
        case Opcode::Expp:
            r = partialExp(a[3]);
            return true;
        case Opcode::Log:
            r = logarithm(a[3]);
            return true;
        case Opcode::Logp:
            r = partialLog(a[3]);
            return true;
        case Opcode::Lit:
            r = lighting(a);
            return true;
        case Opcode::Dst:
            // For a distance d, with a = (_, d*d, d*d, _) and b = (_, 1/d, _, 1/d), this gives (1,
            // d, d*d, 1/d): d = 4 yields 1, 4, 16, 0.25.
            r = {{1, a[1] * b[1], a[2], b[3]}};
            return true;
        case Opcode::Frc:
            each([](float x, float) { return x - std::floor(x); });
            return true;
        default:
            return false;
        }
    }

    void execute(const Instruction& in) {
        Lanes* sources[3] = {&a_, &b_, &c_};
        // This range test needs the matrix opcodes to stay together in the enum, from M4x4 to
        // M3x2, with no other opcode between them.
        bool isMatrix = in.op >= Opcode::M4x4 && in.op <= Opcode::M3x2;
        int fetched = isMatrix ? 1 : in.sourceCount;
        for (int k = 0; k < fetched && k < 3; ++k)
            fetch(in.src[static_cast<size_t>(k)], *sources[k]);
        const size_t n = static_cast<size_t>(count_);
        bool done = componentwise(in.op, [&](auto f) {
            for (size_t lane = 0; lane < n; ++lane)
                for (size_t i = 0; i < 4; ++i)
                    r_[lane][i] = f(a_[lane][i], b_[lane][i], c_[lane][i]);
        });
        // What componentwise did not take is tried as a dot product, then as a vertex-only
        // operation. An opcode that none of them takes returns before store, so its destination
        // keeps its old value. Matrix instructions skip this loop for the switch below.
        for (size_t lane = 0; !done && lane < n && !isMatrix; ++lane)
            if (!dotProduct(in.op, a_[lane], b_[lane], r_[lane]) &&
                !vertexOnly(in.op, a_[lane], b_[lane], r_[lane]))
                return;
        switch (in.op) {
        case Opcode::M4x4:
            matrix(in, 4, 4);
            break;
        case Opcode::M4x3:
            matrix(in, 4, 3);
            break;
        case Opcode::M3x4:
            matrix(in, 3, 4);
            break;
        case Opcode::M3x3:
            matrix(in, 3, 3);
            break;
        case Opcode::M3x2:
            matrix(in, 3, 2);
            break;
        default:
            break;
        }
        store(in.dest);
    }

    // The target register of one vertex; null for the scalar outputs.
    ShaderVector* target(const DestOperand& d, size_t lane) {
        switch (d.file) {
        case RegisterFile::Temp:
            return &temps_[static_cast<size_t>(d.index)][lane];
        case RegisterFile::OutPos:
            return &out_[lane].position;
        case RegisterFile::OutColor:
            return &out_[lane].colors[static_cast<size_t>(d.index)];
        case RegisterFile::OutTex:
            return &out_[lane].texCoords[static_cast<size_t>(d.index)];
        default:
            return nullptr;
        }
    }

    void store(const DestOperand& d) {
        for (size_t lane = 0; lane < static_cast<size_t>(count_); ++lane) {
            const ShaderVector& r = r_[lane];
            switch (d.file) {
            // Clamping before the cast keeps the value in int range. Rounding down turns 2.7 into
            // 2 and -0.5 into -1.
            case RegisterFile::Address:
                // vs.1.1 loads the address register rounding down.
                address_[lane] = static_cast<int>(std::floor(std::clamp(r[0], -1024.0f, 1024.0f)));
                continue;
            case RegisterFile::OutFog:
                if (d.mask & 1)
                    out_[lane].fog = r[0];
                continue;
            case RegisterFile::OutPoint:
                if (d.mask & 1)
                    out_[lane].pointSize = r[0];
                continue;
            default:
                break;
            }
            ShaderVector* to = target(d, lane);
            if (!to)
                return;
            // Bit i of the mask enables component i, so a mask of 9 writes x and w and leaves y
            // and z.
            for (size_t i = 0; i < 4; ++i)
                if (d.mask & (1u << i))
                    (*to)[i] = r[i];
        }
    }

    const ShaderVector* inputs_;
    int count_;
    const ShaderVector* constants_;
    VertexShaderOutput* out_;
    // Indexed by register, then vertex. These and the address register start at 0, so a relative
    // read before the address is loaded uses the plain index.
    std::array<Lanes, ShaderProgram::kVertexTemps> temps_{};
    std::array<int, kVertexBatch> address_{};
    // Sources an operation does not take are read but not used.
    Lanes a_{}, b_{}, c_{}, r_{};
};

} // namespace

void runVertexShaders(const ShaderProgram& program, const ShaderVector* inputs, int count,
                      const ShaderVector* constants, VertexShaderOutput* out) {
    // The register arrays are sized for kVertexBatch vertices, so a larger count would run past
    // them. A refused count leaves out untouched, and callers with more vertices have to split
    // them.
    if (count <= 0 || count > kVertexBatch)
        return;
    Machine(inputs, count, constants, out).run(program.code);
}

void runVertexShader(const ShaderProgram& program, const ShaderVector* inputs,
                     const ShaderVector* constants, VertexShaderOutput& out) {
    runVertexShaders(program, inputs, 1, constants, &out);
}
