#pragma once

#include "device/Device.h"

#include <memory>

// Creation flags of a texture.
namespace TextureFlags {
constexpr int Alpha = 1;  // the pixels carry alpha
constexpr int Dither = 2; // ordered dithering before packing to 16 bits
constexpr int Clamp = 4;  // clamp addressing instead of wrapping
constexpr int Mipmaps = 16;
} // namespace TextureFlags

// Lighting material that lit geometry takes from the texture bound to stage 0.
struct TextureMaterial {
    float ambient[4] = {1, 1, 1, 1};
    float diffuse[4] = {1, 1, 1, 1};
    float specular[4] = {1, 1, 1, 1};
    int power = 20;
};

// The setters do nothing when given no material.
void setMaterialAmbient(TextureMaterial* material, float r, float g, float b, float a);
void setMaterialDiffuse(TextureMaterial* material, float r, float g, float b, float a);
void setMaterialSpecular(TextureMaterial* material, float r, float g, float b, float a);
void setMaterialPower(TextureMaterial* material, int power);

// One texture of the manager's table.
struct Texture {
    int slot = -1;
    bool clamp = false;
    bool mipmaps = false;
    int largerSide = 0;
    int width = 0;
    int height = 0;
    int error = 0; // 0 created; non-zero when no format could be created (no device texture)
    std::unique_ptr<TextureMaterial> material;    // none until first asked for
    std::unique_ptr<DeviceTexture> deviceTexture; // managed pool
};
