/*
 * Interprets an assembled pixel program for a single pixel, one instruction record after another.
 * For each record the machine fetches the sources, computes a four-component result through the
 * arithmetic shared with vertex shaders or through pixelOnly, then scales, clamps and writes it
 * under the destination mask. The temporaries carry values from one instruction to the next, and
 * the colour is what r0 holds at the end. Register indices are used unchecked, so the program must
 * come from a successful assembly.
 */
#include "device/effect/PixelShaderReference.h"

#include <algorithm>

namespace {

class PixelMachine {
  public:
    PixelMachine(const ShaderProgram& program, const PixelInputs& inputs,
                 const PixelSampler& sample)
        : program_(program), inputs_(inputs), sample_(sample) {}

    ShaderVector run(bool& killed) {
        // A kill does not end the loop: later instructions still run, and the caller gets a colour
        // along with the flag.
        for (const Instruction& in : program_.code)
            execute(in, killed);
        ShaderVector out = temps_[0];
        for (float& v : out)
            v = std::clamp(v, 0.0f, 1.0f);
        return out;
    }

  private:
    ShaderVector raw(const SourceOperand& s) const {
        switch (s.file) {
        case RegisterFile::Temp:
            return temps_[static_cast<size_t>(s.index)];
        case RegisterFile::Const:
            return program_.pixelConstants[static_cast<size_t>(s.index)];
        case RegisterFile::TexCoord:
            return inputs_.texCoords[static_cast<size_t>(s.index)];
        case RegisterFile::Input:
            return inputs_.colors[static_cast<size_t>(s.index)];
        default:
            return {};
        }
    }

    // With 1-r0_bx2 a stored 0.25 becomes -0.5 through the modifier and then 1.5 through the
    // complement; swapping the two steps would give 0.5.
    ShaderVector fetch(const SourceOperand& s) const {
        ShaderVector r = raw(s);
        ShaderVector v;
        for (size_t i = 0; i < 4; ++i) {
            float x = r[s.swizzle[i]];
            switch (s.modifier) {
            case SourceModifier::Bias:
                x -= 0.5f;
                break;
            case SourceModifier::Bx2:
                x = 2 * x - 1;
                break;
            case SourceModifier::X2:
                x *= 2;
                break;
            case SourceModifier::None:
                break;
            }
            if (s.complement)
                x = 1 - x;
            if (s.negate)
                x = -x;
            v[i] = x;
        }
        return v;
    }

    // False for texkill, which writes nothing, and unknown operations.
    template <class Each>
    bool pixelOnly(const Instruction& in, const ShaderVector& a, Each& each, ShaderVector& r,
                   bool& killed) const {
        switch (in.op) {
        case Opcode::Texld:
            r = sample_(in.dest.index, a[0], a[1]);
            return true;
        case Opcode::Texcrd:
            r = a;
            return true;
        case Opcode::Texkill:
            // The flag only ever turns on, so a later texkill cannot bring the pixel back. The w
            // component is not tested.
            killed = killed || a[0] < 0 || a[1] < 0 || a[2] < 0;
            return false;
        case Opcode::Lrp:
            each([](float f, float x, float y) { return f * x + (1 - f) * y; });
            return true;
        case Opcode::Cnd:
            // The comparison is strict: exactly 0.5 picks y, whereas cmp picks x at exactly 0.
            each([](float f, float x, float y) { return f > 0.5f ? x : y; });
            return true;
        case Opcode::Cmp:
            each([](float f, float x, float y) { return f >= 0 ? x : y; });
            return true;
        default:
            return false;
        }
    }

    void execute(const Instruction& in, bool& killed) {
        // The sources are copied before anything is written, so an instruction may read the
        // register it overwrites. Operands it lacks become zero, which lets each pass three values
        // to every function.
        ShaderVector a = in.sourceCount > 0 ? fetch(in.src[0]) : ShaderVector{};
        ShaderVector b = in.sourceCount > 1 ? fetch(in.src[1]) : ShaderVector{};
        ShaderVector c = in.sourceCount > 2 ? fetch(in.src[2]) : ShaderVector{};
        ShaderVector r{};
        auto each = [&](auto f) {
            for (size_t i = 0; i < 4; ++i)
                r[i] = f(a[i], b[i], c[i]);
        };
        // mov, add, sub, mul, mad, dp3 and dp4 compute as in vertex shaders;
        // the operations below, the shift, the saturation and the range are
        // the pixel shader's own.
        if (!componentwise(in.op, each) && !dotProduct(in.op, a, b, r) &&
            !pixelOnly(in, a, each, r, killed))
            return;
        bool texture = in.op == Opcode::Texld || in.op == Opcode::Texcrd;
        // Shift 2 gives a factor of 4 and shift -1 gives 0.5. The sign is handled apart because
        // shifting by a negative count is undefined.
        float scale = in.shift >= 0 ? float(1 << in.shift) : 1.0f / float(1 << -in.shift);
        for (size_t i = 0; i < 4; ++i) {
            if (!(in.dest.mask & (1u << i)))
                continue;
            // Texture results ignore the shift but still go through the clamp below.
            float x = texture ? r[i] : r[i] * scale;
            x = in.saturate ? std::clamp(x, 0.0f, 1.0f) : std::clamp(x, -kPixelRange, kPixelRange);
            temps_[static_cast<size_t>(in.dest.index)][i] = x;
        }
    }

    const ShaderProgram& program_;
    const PixelInputs& inputs_;
    const PixelSampler& sample_;
    std::array<ShaderVector, ShaderProgram::kPixelTemps> temps_{};
};

} // namespace

ShaderVector runPixelShader(const ShaderProgram& program, const PixelInputs& inputs,
                            const PixelSampler& sample, bool* killed) {
    bool dropped = false;
    ShaderVector out = PixelMachine(program, inputs, sample).run(dropped);
    if (killed)
        *killed = dropped;
    return out;
}
