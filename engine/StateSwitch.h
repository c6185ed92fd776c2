#pragma once

// The vocabulary of Renderer::setState: its categories, and the values of the
// engine's one state enumeration that they take. The numbers are the ones
// every caller of the state switch has always passed.

namespace StateCategory {
enum : int {
    Depth = 1,
    Culling = 4,
    Stage0 = 5,
    Blending = 6,
    TextureCreation = 7,
    Lighting = 10,
    Specular = 15,
    HardwareVp = 22,
};
} // namespace StateCategory

namespace StateSetting {
enum : int {
    Off = 0, // depth, blending, lighting, specular, hardware VP
    On = 1,
    CullNone = 0,
    Stage0Untextured = 0, // unbinds stages 0 and 1
    Stage0Textured = 1,   // texture times diffuse, colour and alpha
    BlendAlpha = 1,
    CullClockwise = 4,
    CullCounterClockwise = 5,
    TextureModulate = 6,
    ClampOn = 8,
    ClampOff = 9,
    DitheringOn = 11,
    DitheringOff = 12,
    MipmapOn = 15,
    MipmapOff = 16,
    DepthWriteOff = 17,
    BlendAdditive = 18,
    TextureAdd = 46,
    WrapOn = 47,
    WrapOff = 48,
    BlendMultiply = 49,
    BlendInverse = 58,
    DepthLess = 256,
    DepthGreater = 257,
    DepthAlways = 258,
    DepthLessEqual = 259,
    DepthGreaterEqual = 260,
    DepthEqual = 261,
    DepthNotEqual = 262,
    Enable = 264,
    Disable = 265,
    DepthLessEqualToo = 266,
};
} // namespace StateSetting
