#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// What a parsed shader script holds: techniques with their passes, the
// vertex format, the definitions of [DEFINES] and the macros. The generator
// reads it; nothing else changes it after parsing.

constexpr int kMaxTechniques = 4;
constexpr int kMaxPasses = 4;
constexpr int kVertexRegisters = 96;
constexpr int kMaxPixelConstants = 8;
constexpr int kMaxTextures = 16;
constexpr std::size_t kMaxOperandLength = 63;
constexpr std::size_t kMaxStatementLength = 511;
constexpr std::size_t kMaxBlockLength = 65535;

// Technique requirement bits and the capability flags that meet them.
constexpr int kRequiresDot3 = 1;
constexpr int kRequiresMultitexture = 2;
constexpr int kRequiresShaders = 4;
constexpr int kCapsMultitexture = 0x800;
constexpr int kCapsDot3 = 0x1000;
constexpr int kCapsPixelShader14 = 0x2000;

// [VERTEXFORMAT] bits.
constexpr int kFormatXyz = 0x4;
constexpr int kFormatNormal = 0x8;
constexpr int kFormatDiffuse = 0x10;
constexpr int kFormatSpecular = 0x20;
constexpr int kFormatTex0 = 0x40;
constexpr int kFormatTex1 = 0x80;
constexpr int kFormatTex2 = 0x100;
constexpr int kFormatBlend = 0x8000;
constexpr int kFormatMorph = 0x20000;

// The code blocks of a pass; the first eight make up its vertex shader.
enum ShaderBlock {
    kBlockPosition,
    kBlockDiffuse,
    kBlockSpecular,
    kBlockMapping0,
    kBlockMapping1,
    kBlockMapping2,
    kBlockMapping3,
    kBlockMapping4,
    kBlockPixelShader,
    kBlockCount
};
constexpr int kVertexBlockCount = kBlockPixelShader;

// Render-state record: entries 0..40 are effect states, 41 and 42 the two
// macro states; each holds a value code (>= 500) or a number 0..255.
constexpr int kRenderStateCount = 43;
constexpr int kWrittenRenderStates = 41;
constexpr int kRenderTargetEntry = 41;
constexpr int kStencilEntry = 42;
constexpr int kUndefinedValue = 500;

struct RenderStateRecord {
    RenderStateRecord() {
        states.fill(kUndefinedValue);
        textures.fill(-1);
    }
    std::array<int, kRenderStateCount> states;
    std::array<int, kMaxTextures> textures; // index into the texture names, -1 none
};

struct ShaderPass {
    std::array<std::optional<std::string>, kBlockCount> blocks; // statements joined by line feeds
    RenderStateRecord renderStates;
};

struct ShaderTechnique {
    int requirements = 0;
    int passCount = 0;
    std::array<ShaderPass, kMaxPasses> passes;
};

enum class VertexConstantKind { Matrix = 1, Vector = 2, Dword = 3 };

struct VertexConstant {
    std::string name;
    VertexConstantKind kind = VertexConstantKind::Vector;
    int firstRegister = 0;
    std::string value; // inline value text of CONST and the built-ins, else empty
    bool hasValue = false;
    int registerCount() const { return kind == VertexConstantKind::Matrix ? 4 : 1; }
};

struct PixelConstant {
    std::string name;
    std::string value;
};

struct ShaderMacro {
    std::string name;
    std::string parameter;
    std::string body; // statements separated by line feeds
};

struct ShaderScript {
    int vertexFormat = 0;
    int techniqueCount = 0;
    std::array<ShaderTechnique, kMaxTechniques> techniques;
    std::vector<VertexConstant> vertexConstants; // in register order
    int nextRegister = 0;
    std::vector<PixelConstant> pixelConstants;
    std::vector<std::string> textures;
    std::vector<ShaderMacro> macros;
};

// Outcome of parsing and compiling. A render-state error drops the failed
// [RENDER_STATE] sections only; any other error rejects the script, and then
// no effect text is produced at all.
struct ScriptStatus {
    std::string error;
    bool renderStatesValid = true;
    bool rejected = false;

    void reject(std::string message) {
        if (!rejected) {
            error = std::move(message);
        }
        rejected = true;
    }
};
