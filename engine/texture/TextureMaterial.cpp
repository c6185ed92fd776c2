/*
 * Sets the colours and power of a texture's material, each setter doing nothing on a null pointer,
 * so the result of TextureManager::materialOf, null for an empty slot, can be passed straight in.
 */
#include "engine/texture/Texture.h"

namespace {

void setColour(float* colour, float r, float g, float b, float a) {
    colour[0] = r;
    colour[1] = g;
    colour[2] = b;
    colour[3] = a;
}

} // namespace

void setMaterialAmbient(TextureMaterial* material, float r, float g, float b, float a) {
    if (material)
        setColour(material->ambient, r, g, b, a);
}

void setMaterialDiffuse(TextureMaterial* material, float r, float g, float b, float a) {
    if (material)
        setColour(material->diffuse, r, g, b, a);
}

void setMaterialSpecular(TextureMaterial* material, float r, float g, float b, float a) {
    if (material)
        setColour(material->specular, r, g, b, a);
}

void setMaterialPower(TextureMaterial* material, int power) {
    if (material)
        material->power = power;
}
