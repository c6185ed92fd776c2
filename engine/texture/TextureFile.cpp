/*
 * Turns a picture file into a texture: SDL_image decodes it, surfaceToRgba repacks the pixels as
 * R, G, B, A bytes, and the renderer's texture manager builds the texture from them.
 */
#include "engine/texture/TextureFile.h"

#include "engine/texture/TextureManager.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Masks of a 32-bit pixel whose bytes lie in memory as R, G, B, A.
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
constexpr uint32_t kRedMask = 0x000000FF, kGreenMask = 0x0000FF00, kBlueMask = 0x00FF0000,
                   kAlphaMask = 0xFF000000;
#else
constexpr uint32_t kRedMask = 0xFF000000, kGreenMask = 0x00FF0000, kBlueMask = 0x0000FF00,
                   kAlphaMask = 0x000000FF;
#endif

// The surface's pixels as RGBA bytes, whatever its format.
bool surfaceToRgba(SDL_Surface* surface, bool alpha, std::vector<uint8_t>& rgba) {
    // This one-pixel surface exists only to supply the target pixel format for the conversion.
    SDL_Surface* layout =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, kRedMask, kGreenMask, kBlueMask, kAlphaMask);
    if (!layout)
        return false;
    SDL_Surface* converted = SDL_ConvertSurface(surface, layout->format, SDL_SWSURFACE);
    SDL_FreeSurface(layout);
    if (!converted)
        return false;
    const size_t rowBytes = static_cast<size_t>(converted->w) * 4;
    rgba.resize(rowBytes * static_cast<size_t>(converted->h));
    SDL_LockSurface(converted);
    // Rows are copied one by one because the surface's pitch may be larger than width times 4,
    // while rgba has no padding.
    for (int y = 0; y < converted->h; ++y)
        std::memcpy(rgba.data() + rowBytes * static_cast<size_t>(y),
                    static_cast<const uint8_t*>(converted->pixels) +
                        static_cast<size_t>(converted->pitch) * y,
                    rowBytes);
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    // Every fourth byte, starting at index 3, is forced to opaque, whatever the conversion left
    // there.
    if (!alpha)
        for (size_t i = 3; i < rgba.size(); i += 4)
            rgba[i] = 0xFF;
    return true;
}

} // namespace

int loadTextureFile(Renderer& renderer, const std::string& path) {
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        std::fprintf(stderr, "Texture not found : %s\n", path.c_str());
        return -1;
    }
    int slot = -1;
    TextureManager* textures = renderer.textures();
    // Four bytes per pixel count as alpha even with an empty mask; the mask catches narrower
    // formats with alpha bits.
    const bool alpha = surface->format->BytesPerPixel == 4 || surface->format->Amask != 0;
    std::vector<uint8_t> rgba;
    // The slot stays -1 without a manager or when the conversion fails.
    if (textures && surfaceToRgba(surface, alpha, rgba))
        slot = textures->createTexture(surface->w, rgba.data(), surface->w, surface->h,
                                       alpha ? TextureFlags::Alpha : 0);
    SDL_FreeSurface(surface);
    return slot;
}
