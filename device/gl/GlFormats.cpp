/*
 * Maps device enum values and packed colours to the constants and floats that OpenGL takes. The
 * functions are plain lookups: none calls GL or keeps anything between calls, so they need no
 * context. Several take a raw uint32_t and cast it to its enum here, because render, stage and
 * sampler states are stored as plain words. A value without a case gets a fallback constant; only
 * glPixelFormat reports it, by returning false.
 */
#include "device/gl/GlFormats.h"

// When the result is false, out keeps whatever it held before the call.
bool glPixelFormat(PixelFormat format, GlPixelFormat& out) {
    switch (format) {
    case PixelFormat::R5G6B5:
        // Without _REV the first component sits in the highest bits, so red is on top: 0xF800 is
        // pure red.
        out = {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
        return true;
    case PixelFormat::X1R5G5B5:
        // With _REV the first component of GL_BGRA sits in the lowest bits: blue in bits 0-4,
        // green in 5-9, red in 10-14. 0x7C00 is therefore pure red, and the top bit is dropped
        // because the internal format has no alpha.
        out = {GL_RGB, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
        return true;
    case PixelFormat::A4R4G4B4:
        out = {GL_RGBA, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
        return true;
    case PixelFormat::X8R8G8B8:
        out = {GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
        return true;
    case PixelFormat::A8R8G8B8:
        out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
        return true;
    default:
        return false;
    }
}

GLenum glCompare(uint32_t compareFunc) {
    switch (static_cast<CompareFunc>(compareFunc)) {
    case CompareFunc::Never:
        return GL_NEVER;
    case CompareFunc::Less:
        return GL_LESS;
    case CompareFunc::Equal:
        return GL_EQUAL;
    case CompareFunc::LessEqual:
        return GL_LEQUAL;
    case CompareFunc::Greater:
        return GL_GREATER;
    case CompareFunc::NotEqual:
        return GL_NOTEQUAL;
    case CompareFunc::GreaterEqual:
        return GL_GEQUAL;
    case CompareFunc::Always:
    // An unknown value compares like Always, so the test rejects nothing.
    default:
        return GL_ALWAYS;
    }
}

GLenum glBlend(uint32_t blend) {
    switch (static_cast<Blend>(blend)) {
    case Blend::Zero:
        return GL_ZERO;
    case Blend::One:
        return GL_ONE;
    case Blend::SrcColor:
        return GL_SRC_COLOR;
    case Blend::InvSrcColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case Blend::SrcAlpha:
        return GL_SRC_ALPHA;
    case Blend::InvSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case Blend::DestAlpha:
        return GL_DST_ALPHA;
    case Blend::InvDestAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case Blend::DestColor:
        return GL_DST_COLOR;
    case Blend::InvDestColor:
        return GL_ONE_MINUS_DST_COLOR;
    default:
        return GL_ONE;
    }
}

GLenum glPrimitive(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::PointList:
        return GL_POINTS;
    case PrimitiveType::LineList:
        return GL_LINES;
    case PrimitiveType::LineStrip:
        return GL_LINE_STRIP;
    case PrimitiveType::TriangleList:
        return GL_TRIANGLES;
    case PrimitiveType::TriangleStrip:
        return GL_TRIANGLE_STRIP;
    case PrimitiveType::TriangleFan:
        return GL_TRIANGLE_FAN;
    }
    // Reached only by a value that is none of the enumerators; the switch has no default label.
    return GL_TRIANGLES;
}

GLint glAddress(uint32_t textureAddress) {
    switch (static_cast<TextureAddress>(textureAddress)) {
    case TextureAddress::Clamp:
        return GL_CLAMP_TO_EDGE;
    case TextureAddress::Mirror:
        return GL_MIRRORED_REPEAT;
    case TextureAddress::Wrap:
    default:
        return GL_REPEAT;
    }
}

GLint glMagFilter(uint32_t magFilter) {
    // Every filter but Linear, None included, samples the nearest texel.
    return static_cast<TextureFilter>(magFilter) == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST;
}

GLint glMinFilter(uint32_t minFilter, uint32_t mipFilter, bool hasMips) {
    bool linear = static_cast<TextureFilter>(minFilter) == TextureFilter::Linear;
    // When hasMips is false the mip filter is ignored, so no mipmapping filter is chosen whatever
    // mipFilter says.
    TextureFilter mip = hasMips ? static_cast<TextureFilter>(mipFilter) : TextureFilter::None;
    switch (mip) {
    case TextureFilter::Point:
        // In GL's names the first word is the filter within a level and the last the one between
        // levels: Linear with mip Point gives GL_LINEAR_MIPMAP_NEAREST.
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    case TextureFilter::Linear:
        return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    case TextureFilter::None:
    default:
        return linear ? GL_LINEAR : GL_NEAREST;
    }
}

void unpackArgb(uint32_t argb, float rgba[4]) {
    // Alpha is the top byte of the word but goes last in the array: 0x80FF0000 becomes 1, 0, 0,
    // 0.502.
    rgba[0] = ((argb >> 16) & 0xFF) / 255.0f;
    rgba[1] = ((argb >> 8) & 0xFF) / 255.0f;
    rgba[2] = (argb & 0xFF) / 255.0f;
    rgba[3] = ((argb >> 24) & 0xFF) / 255.0f;
}
