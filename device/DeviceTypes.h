#pragma once

#include "engine/math/Vector.h"

#include <cstdint>
#include <cstring>

// The vocabulary of the graphics device: formats, pools, states and records,
// in the terms the renderer thinks in. Backends translate them.

enum class DeviceResult {
    Ok,
    DeviceLost,     // not usable and not resettable yet
    DeviceNotReset, // usable again after reset()
    DriverInternalError,
    InvalidCall,
    OutOfVideoMemory,
    NotAvailable, // a format, device type or feature is refused
};

enum class PixelFormat {
    Unknown,
    R5G6B5,
    X1R5G5B5,
    A4R4G4B4,
    X8R8G8B8,
    A8R8G8B8,
    D16,
    D15S1,
    D24S8,
    D24X8,
    D32,
};

// Bytes per texel of a colour format; 0 for depth and unknown formats.
int bytesPerPixel(PixelFormat format);

enum class IndexFormat { Index16, Index32 };

// Where a resource lives. Default-pool resources are lost with the device and
// must be released before reset(); managed ones keep a CPU copy and survive.
enum class Pool { Default, Managed, SystemMem };

namespace Usage {
constexpr uint32_t None = 0;
constexpr uint32_t RenderTarget = 0x1; // a texture that draws can go into
constexpr uint32_t WriteOnly = 0x8;
constexpr uint32_t Dynamic = 0x200;
} // namespace Usage

namespace LockFlags {
constexpr uint32_t None = 0;
constexpr uint32_t ReadOnly = 0x10;
constexpr uint32_t NoOverwrite = 0x1000;
constexpr uint32_t Discard = 0x2000;
} // namespace LockFlags

// Flexible vertex format bits: the layout of a vertex, fields in this order:
// position (XYZ, XYZRHW or XYZ with blend weights), normal, diffuse colour,
// specular colour, then the texture coordinate sets (two floats each).
namespace Fvf {
constexpr uint32_t Xyz = 0x002;
constexpr uint32_t XyzRhw = 0x004;
// XYZ followed by 1..5 floats ("betas"); with LastBetaUbyte4 the last of
// them is four byte blend indices instead of a weight.
constexpr uint32_t Xyzb1 = 0x006;
constexpr uint32_t Xyzb2 = 0x008;
constexpr uint32_t Xyzb3 = 0x00A;
constexpr uint32_t Xyzb4 = 0x00C;
constexpr uint32_t Xyzb5 = 0x00E;
constexpr uint32_t PositionMask = 0x00E;
constexpr uint32_t Normal = 0x010;
constexpr uint32_t Diffuse = 0x040;
constexpr uint32_t Specular = 0x080;
constexpr uint32_t Tex1 = 0x100;
constexpr uint32_t Tex2 = 0x200;
constexpr uint32_t Tex3 = 0x300;
constexpr uint32_t Tex4 = 0x400;
constexpr uint32_t TexCountMask = 0xF00;
constexpr uint32_t TexCountShift = 8;
constexpr uint32_t LastBetaUbyte4 = 0x1000;
} // namespace Fvf

// Size in bytes of one vertex of the format; 0 for a format without position.
int fvfStride(uint32_t fvf);
int fvfTextureSets(uint32_t fvf);

// Where each field of an FVF vertex starts; -1 when absent.
struct FvfLayout {
    int stride = 0;
    int position = -1;
    int positionFloats = 0; // 3 (XYZ) or 4 (XYZRHW)
    int blendWeights = -1;
    int blendWeightCount = 0;
    int blendIndices = -1; // four bytes
    int normal = -1;
    int diffuse = -1;
    int specular = -1;
    int texCoords[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int texCoordCount = 0;
};
FvfLayout fvfLayout(uint32_t fvf);

enum class PrimitiveType {
    PointList = 1,
    LineList,
    LineStrip,
    TriangleList,
    TriangleStrip,
    TriangleFan
};

// Vertices a draw of count primitives reads.
int primitiveVertexCount(PrimitiveType type, int count);

namespace ClearFlags {
constexpr uint32_t Target = 1;
constexpr uint32_t ZBuffer = 2;
constexpr uint32_t Stencil = 4;
} // namespace ClearFlags

enum class TransformType { World, View, Projection };

enum class RenderState {
    ZEnable,
    ZWriteEnable,
    ZFunc,    // CompareFunc
    CullMode, // CullMode
    AlphaBlendEnable,
    SrcBlend,  // Blend
    DestBlend, // Blend
    AlphaTestEnable,
    AlphaRef,  // 0..255
    AlphaFunc, // CompareFunc
    Lighting,
    SpecularEnable,
    Ambient, // packed ARGB
    Wrap0,   // WrapFlags
    Wrap1,
    VertexBlend, // VertexBlend
    TweenFactor, // float bits, see floatState
    DitherEnable,
    NormalizeNormals,
    TextureFactor, // packed ARGB
    FogEnable,
    ColorVertex,
    ShadeMode, // ShadeMode
    ZBias,     // 0..16, larger draws nearer
    StencilEnable,
    StencilFunc, // CompareFunc
    StencilRef,
    StencilMask,
    StencilWriteMask,
    StencilFail, // StencilOp
    StencilZFail,
    StencilPass,
    Count
};

enum class ShadeMode : uint32_t { Flat = 1, Gouraud = 2 };

enum class StencilOp : uint32_t { Keep = 1, Zero, Replace, IncrSat, DecrSat, Invert, Incr, Decr };

enum class CompareFunc : uint32_t {
    Never = 1,
    Less,
    Equal,
    LessEqual,
    Greater,
    NotEqual,
    GreaterEqual,
    Always
};

// Culling names the winding as the viewer sees it on the screen.
enum class CullMode : uint32_t { None = 1, Clockwise, CounterClockwise };

enum class Blend : uint32_t {
    Zero = 1,
    One,
    SrcColor,
    InvSrcColor,
    SrcAlpha,
    InvSrcAlpha,
    DestAlpha,
    InvDestAlpha,
    DestColor,
    InvDestColor,
};

namespace WrapFlags {
constexpr uint32_t U = 1;
constexpr uint32_t V = 2;
} // namespace WrapFlags

enum class VertexBlend : uint32_t {
    Disable = 0,
    Weights1 = 1,
    Weights2 = 2,
    Weights3 = 3,
    Tweening = 255
};

enum class TextureStageState {
    ColorOp,   // TextureOp
    ColorArg1, // TextureArg
    ColorArg2,
    AlphaOp,
    AlphaArg1,
    AlphaArg2,
    TexCoordIndex,
    Count
};

enum class TextureOp : uint32_t {
    Disable = 1,
    SelectArg1,
    SelectArg2,
    Modulate,
    Modulate2x,
    Modulate4x,
    Add,
    AddSigned,
    Subtract,
    BlendDiffuseAlpha,
    BlendTextureAlpha,
    DotProduct3,
};

namespace TextureArg {
constexpr uint32_t Diffuse = 0;
constexpr uint32_t Current = 1;
constexpr uint32_t Texture = 2;
constexpr uint32_t TFactor = 3;
constexpr uint32_t Specular = 4;
constexpr uint32_t SelectMask = 0xF;
constexpr uint32_t Complement = 0x10;
constexpr uint32_t AlphaReplicate = 0x20;
} // namespace TextureArg

enum class SamplerState {
    AddressU, // TextureAddress
    AddressV,
    MagFilter, // TextureFilter
    MinFilter,
    MipFilter,
    MipMapLodBias, // float bits
    Count
};

enum class TextureAddress : uint32_t { Wrap = 1, Mirror = 2, Clamp = 3 };
enum class TextureFilter : uint32_t { None = 0, Point = 1, Linear = 2 };

// States carry 32-bit values; a float state carries the float's bits.
inline uint32_t floatState(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
inline float stateFloat(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
template <class E> constexpr uint32_t stateValue(E e) {
    return static_cast<uint32_t>(e);
}

// Colours on the device are packed ARGB words.
constexpr uint32_t packArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a & 0xFF) << 24 | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
}

struct ColorValue {
    float r = 0, g = 0, b = 0, a = 0;
};

enum class LightType { Point = 1, Spot, Directional };

struct Light {
    LightType type = LightType::Point;
    ColorValue diffuse, specular, ambient;
    Vector3 position;
    Vector3 direction;
    float range = 0;
    float falloff = 0;
    float attenuation0 = 0, attenuation1 = 0, attenuation2 = 0;
    float theta = 0, phi = 0;
};

struct Material {
    ColorValue diffuse, ambient, specular, emissive;
    float power = 0;
};

struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
    float minZ = 0, maxZ = 1;
};

struct DisplayMode {
    int width = 0, height = 0;
    int refreshRate = 0;
    PixelFormat format = PixelFormat::Unknown;
};

// What the windowing system answers for the full-screen sizes it offers.
enum class WindowModeList { NoModes, AnySize, Listed };

enum class DeviceType { Hardware, Reference };
enum class VertexProcessing { Software, Hardware };
enum class SwapEffect { Discard, Flip, Copy };
enum class PresentInterval { Default, One, Two, Three, Immediate };

struct PresentParameters {
    int backBufferWidth = 0, backBufferHeight = 0;
    PixelFormat backBufferFormat = PixelFormat::Unknown;
    int backBufferCount = 1;
    int multiSampleCount = 0;
    SwapEffect swapEffect = SwapEffect::Copy;
    bool windowed = false;
    bool enableAutoDepthStencil = true;
    PixelFormat autoDepthStencilFormat = PixelFormat::D16;
    bool lockableBackBuffer = false;
    int refreshRate = 0;
    PresentInterval presentationInterval = PresentInterval::One;
};

// Shader versions as (major << 8 | minor): 1.4 is 0x104.
constexpr int shaderVersion(int major, int minor) {
    return major << 8 | minor;
}

struct DeviceCaps {
    int maxTextureWidth = 2048;
    int maxTextureHeight = 2048;
    int maxSimultaneousTextures = 2;
    int maxActiveLights = 8;
    bool textureOpDotProduct3 = true;
    int pixelShaderVersion = shaderVersion(1, 4);
    int vertexShaderVersion = shaderVersion(1, 1);
    bool mipMapLodBias = true;
};

// Vertex declarations describe a vertex spread over streams, for inputs no
// FVF can express (tweening reads two positions and two normals).
enum class DeclType { Float1, Float2, Float3, Float4, Color, UByte4 };
enum class DeclUsage { Position, BlendWeight, BlendIndices, Normal, TexCoord, Color };

// Bytes an element of that type takes.
int declTypeSize(DeclType type);

struct VertexElement {
    int stream = 0;
    int offset = 0;
    DeclType type = DeclType::Float3;
    DeclUsage usage = DeclUsage::Position;
    int usageIndex = 0;
};

struct LockedRect {
    int pitch = 0;        // bytes from one row to the next
    void* bits = nullptr; // top row first
};

struct SurfaceDescription {
    int width = 0, height = 0;
    PixelFormat format = PixelFormat::Unknown;
};
