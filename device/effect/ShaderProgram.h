#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Assembled vs.1.1 and ps.1.4 programs: one instruction record per line of
// assembly, operands resolved to register files and indices.

enum class ShaderKind { Vertex, Pixel };

enum class RegisterFile : uint8_t {
    Temp,     // r#
    Input,    // v#: vertex inputs, or the two interpolated colours of a pixel shader
    Const,    // c#
    Address,  // a0
    TexCoord, // t#: interpolated texture coordinates (pixel shaders)
    OutPos,   // oPos
    OutColor, // oD#
    OutTex,   // oT#
    OutFog,   // oFog
    OutPoint, // oPts
};

enum class Opcode : uint8_t {
    Mov,
    Add,
    Sub,
    Mul,
    Mad,
    Dp3,
    Dp4,
    Rsq,
    Rcp,
    Min,
    Max,
    Sge,
    Slt,
    Exp,
    Expp,
    Log,
    Logp,
    Lit,
    Dst,
    Frc,
    M4x4,
    M4x3,
    M3x4,
    M3x3,
    M3x2,
    Lrp,
    Cnd,
    Cmp,
    Texld,
    Texcrd,
    Texkill,
    Phase,
    Nop,
};

// Source modifiers, applied after the swizzle in this order: bias or
// scale-and-bias or doubling, then the complement or the negation.
enum class SourceModifier : uint8_t { None, Bias, Bx2, X2 };

struct SourceOperand {
    RegisterFile file = RegisterFile::Temp;
    int index = 0;
    bool relative = false; // c[a0.x + index]
    std::array<uint8_t, 4> swizzle{{0, 1, 2, 3}};
    SourceModifier modifier = SourceModifier::None;
    bool negate = false;
    bool complement = false; // 1 - x
};

struct DestOperand {
    RegisterFile file = RegisterFile::Temp;
    int index = 0;
    uint8_t mask = 0xF; // bit 0 = x ... bit 3 = w
};

struct Instruction {
    Opcode op = Opcode::Nop;
    DestOperand dest;
    std::array<SourceOperand, 3> src;
    int sourceCount = 0;
    int shift = 0; // result times 2^shift (_x2 1, _x4 2, _x8 3, _d2 -1 ...)
    bool saturate = false;
    int line = 0; // in the assembly text, for messages
};

// What a vs.1.1 input register holds.
enum class InputUsage : uint8_t {
    None,
    Position,
    BlendWeight,
    BlendIndices,
    Normal,
    Color,
    TexCoord
};

struct InputDeclaration {
    InputUsage usage = InputUsage::None;
    int usageIndex = 0;
};

struct ShaderProgram {
    static constexpr int kVertexInputs = 16;
    static constexpr int kVertexTemps = 12;
    static constexpr int kVertexConstants = 96;
    static constexpr int kVertexTexOutputs = 8;
    static constexpr int kPixelTemps = 6;
    static constexpr int kPixelConstants = 8;
    static constexpr int kPixelTexCoords = 6;
    static constexpr int kPixelColors = 2;

    ShaderKind kind = ShaderKind::Vertex;
    // Unique per assembly, so devices can keep translations of it.
    uint64_t serial = 0;
    std::vector<Instruction> code;
    std::array<InputDeclaration, kVertexInputs> inputs{};
    // def lines of a pixel shader: constant values by register.
    std::array<std::array<float, 4>, kPixelConstants> pixelConstants{};
    std::array<bool, kPixelConstants> pixelConstantDefined{};
    // Stages a pixel shader samples, as a bit set.
    uint32_t sampledStages = 0;
};
