#pragma once

#include "device/DeviceTypes.h"
#include "device/gl/GlHeaders.h"

// Translations of the device vocabulary into OpenGL's.

struct GlPixelFormat {
    GLint internalFormat = 0;
    GLenum format = 0;
    GLenum type = 0;
};

// How a colour format's texels are uploaded; false for formats that are no
// texture formats.
bool glPixelFormat(PixelFormat format, GlPixelFormat& out);
GLenum glCompare(uint32_t compareFunc);
GLenum glBlend(uint32_t blend);
GLenum glPrimitive(PrimitiveType type);
GLint glAddress(uint32_t textureAddress);
GLint glMinFilter(uint32_t minFilter, uint32_t mipFilter, bool hasMips);
GLint glMagFilter(uint32_t magFilter);
// The colour components of a packed ARGB word, 0..1.
void unpackArgb(uint32_t argb, float rgba[4]);
