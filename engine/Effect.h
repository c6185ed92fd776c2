#pragma once

#include "device/effect/Effect.h"

#include <memory>
#include <string>
#include <vector>

class GeometryBuffer;
class Renderer;
class ShaderCompiler;

// The scripted effect a geometry buffer carries: the effect, the shader
// compiler that built it (kept for the buffer's life), and the texture
// parameters set since the last draw, by slot. Slots are looked up at the
// draw, so a texture released meanwhile is not drawn from.
struct BufferEffect {
    BufferEffect();
    ~BufferEffect();
    struct TextureReference {
        std::string parameter;
        int slot;
    };
    std::unique_ptr<ShaderCompiler> compiler;
    std::unique_ptr<Effect> effect;
    std::vector<TextureReference> textures;
};

// Compiles the script into the buffer's effect. nullptr on success (or when
// the buffer already has one), else "ERROR Create Effect" (the script or
// its effect text does not build; the reason goes to the engine log) or
// "ERROR find technique" (no technique the device can draw).
const char* loadEffect(GeometryBuffer& buffer, const std::string& script);

// Parameter setters; each does nothing on a buffer without an effect.
void setViewProjParam(GeometryBuffer& buffer, const std::string& name);
void setWorldParam(GeometryBuffer& buffer, const std::string& name);
void setVectorParam(GeometryBuffer& buffer, const std::string& name, float x, float y, float z);
void setScalarParam(GeometryBuffer& buffer, const std::string& name, float v);
void setTextureParam(GeometryBuffer& buffer, const std::string& name, int slot);

// Draws the buffer pass by pass through its effect, then lets go of the
// texture parameters.
void drawThroughEffect(Renderer& renderer, GeometryBuffer& buffer);

// After a device reset: the first technique the device can draw, again.
void selectFirstValidTechnique(Renderer& renderer, GeometryBuffer& buffer);
