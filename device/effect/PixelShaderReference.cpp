#include "device/effect/PixelShaderReference.h"

#include <algorithm>

namespace {

class PixelMachine {
  public:
    PixelMachine(const ShaderProgram& program, const PixelInputs& inputs,
                 const PixelSampler& sample)
        : program_(program), inputs_(inputs), sample_(sample) {}

    ShaderVector run(bool& killed) {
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

    void execute(const Instruction& in, bool& killed) {
        ShaderVector a = in.sourceCount > 0 ? fetch(in.src[0]) : ShaderVector{};
        ShaderVector b = in.sourceCount > 1 ? fetch(in.src[1]) : ShaderVector{};
        ShaderVector c = in.sourceCount > 2 ? fetch(in.src[2]) : ShaderVector{};
        ShaderVector r{};
        auto each = [&](auto f) {
            for (size_t i = 0; i < 4; ++i)
                r[i] = f(a[i], b[i], c[i]);
        };
        switch (in.op) {
        case Opcode::Texld:
            r = sample_(in.dest.index, a[0], a[1]);
            break;
        case Opcode::Texcrd:
            r = a;
            break;
        case Opcode::Texkill:
            killed = killed || a[0] < 0 || a[1] < 0 || a[2] < 0;
            return;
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
        case Opcode::Lrp:
            each([](float f, float x, float y) { return f * x + (1 - f) * y; });
            break;
        case Opcode::Cnd:
            each([](float f, float x, float y) { return f > 0.5f ? x : y; });
            break;
        case Opcode::Cmp:
            each([](float f, float x, float y) { return f >= 0 ? x : y; });
            break;
        case Opcode::Dp3: {
            float d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
            r = {{d, d, d, d}};
            break;
        }
        case Opcode::Dp4: {
            float d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
            r = {{d, d, d, d}};
            break;
        }
        default:
            return;
        }
        bool texture = in.op == Opcode::Texld || in.op == Opcode::Texcrd;
        float scale = in.shift >= 0 ? float(1 << in.shift) : 1.0f / float(1 << -in.shift);
        for (size_t i = 0; i < 4; ++i) {
            if (!(in.dest.mask & (1u << i)))
                continue;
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
