/*
 * Keeps square textures in numbered slots and creates, binds and releases their device textures.
 * Creation runs through createAt, which applies the renderer's options, empties the slot and
 * registers the entry, then through fillDeviceTexture, which picks a format and writes the levels.
 * textures_ owns the entries, while slots_ holds plain pointers to them and is made on first use,
 * so both must change together. The manager registers with the renderer when constructed and
 * withdraws when destroyed.
 */
#include "engine/texture/TextureManager.h"

#include "engine/texture/TexturePixels.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Formats tried in order: with alpha only the formats that keep it.
std::vector<PixelFormat> candidateFormats(bool thirtyTwoBits, bool alpha) {
    // Opaque pictures can fall back to a format with an alpha channel. Pictures with alpha have a
    // single candidate, so they get no device texture when the device refuses it.
    if (thirtyTwoBits)
        return alpha ? std::vector<PixelFormat>{PixelFormat::A8R8G8B8}
                     : std::vector<PixelFormat>{PixelFormat::X8R8G8B8, PixelFormat::A8R8G8B8};
    return alpha ? std::vector<PixelFormat>{PixelFormat::A4R4G4B4}
                 : std::vector<PixelFormat>{PixelFormat::R5G6B5, PixelFormat::X1R5G5B5,
                                            PixelFormat::A4R4G4B4};
}

void writeLevel(DeviceTexture& texture, int level, const std::vector<uint8_t>& texels, int side,
                PixelFormat format) {
    LockedRect rect;
    if (!texture.lock(level, rect))
        return;
    const int texelBytes = bytesPerPixel(format);
    for (int y = 0; y < side; ++y) {
        // The destination steps by the locked pitch, which may exceed the texels of a row; the
        // source is tightly packed at 4 bytes per texel.
        uint8_t* row = static_cast<uint8_t*>(rect.bits) + static_cast<ptrdiff_t>(y) * rect.pitch;
        const uint8_t* source = texels.data() + static_cast<size_t>(y) * side * 4;
        for (int x = 0; x < side; ++x, source += 4, row += texelBytes) {
            const uint32_t packed = packTexel(format, source);
            // Narrowing first keeps the low 16 bits on either byte order, and memcpy asks no
            // alignment of the row.
            if (texelBytes == 2) {
                const uint16_t narrow = static_cast<uint16_t>(packed);
                std::memcpy(row, &narrow, 2);
            } else {
                std::memcpy(row, &packed, 4);
            }
        }
    }
    texture.unlock(level);
}

} // namespace

TextureManager::TextureManager(Renderer& renderer) : renderer_(renderer) {
    renderer_.addClient(this);
    renderer_.attachTextures(this);
}

TextureManager::~TextureManager() {
    releaseAll();
    renderer_.removeClient(this);
    // Another manager may have been attached since; it must stay in place.
    if (renderer_.textures() == this)
        renderer_.attachTextures(nullptr);
}

int TextureManager::createTexture(int size, const uint8_t* pixels, int sourceSize, int flags) {
    return createTexture(size, pixels, sourceSize, sourceSize, flags);
}

int TextureManager::createTexture(int size, const uint8_t* pixels, int sourceWidth,
                                  int sourceHeight, int flags) {
    // Takes the lowest empty slot. An entry whose device texture could not be created still
    // occupies its slot.
    for (int slot = 0; slot < kSlots; ++slot)
        if (!find(slot))
            return createAt(slot, size, pixels, sourceWidth, sourceHeight, flags);
    return -1;
}

int TextureManager::createTextureRect(int slot, int size, const uint8_t* pixels, int sourceSize,
                                      int flags) {
    return createAt(slot, size, pixels, sourceSize, sourceSize, flags);
}

int TextureManager::createAt(int slot, int size, const uint8_t* pixels, int sourceWidth,
                             int sourceHeight, int flags) {
    // These checks come before the slot is emptied, so a refused request leaves its present
    // texture alone.
    if (slot < 0 || slot >= kSlots || !pixels || size < 1 || sourceWidth < 1 || sourceHeight < 1)
        return -1;
    const int maxWidth = renderer_.option("Texture : max width");
    // A limit of 256 turns a size of 1024 into 256; zero or less means no limit.
    if (maxWidth > 0)
        size = std::min(size, maxWidth);
    // The options can only add flags: a value other than 1 leaves the caller's choice as it is.
    if (renderer_.option("Texture : clamp") == 1)
        flags |= TextureFlags::Clamp;
    if (renderer_.option("Texture : mipmap") == 1)
        flags |= TextureFlags::Mipmaps;

    releaseTexture(slot);
    if (!slots_)
        slots_ = std::make_unique<std::array<Texture*, kSlots>>();
    // The slot table stores this entry's address, so the container must not move its elements when
    // others are added or removed.
    textures_.emplace_back();
    Texture& texture = textures_.back();
    texture.slot = slot;
    texture.clamp = (flags & TextureFlags::Clamp) != 0;
    texture.mipmaps = (flags & TextureFlags::Mipmaps) != 0;
    texture.largerSide = texture.width = texture.height = size;
    (*slots_)[static_cast<size_t>(slot)] = &texture;
    fillDeviceTexture(texture, pixels, sourceWidth, sourceHeight,
                      textureLevelCount(size, texture.mipmaps), (flags & TextureFlags::Alpha) != 0,
                      (flags & TextureFlags::Dither) != 0);
    // The slot is returned even if no device texture could be made; the entry's error field tells
    // the two apart.
    return slot;
}

void TextureManager::fillDeviceTexture(Texture& texture, const uint8_t* pixels, int sourceWidth,
                                       int sourceHeight, int levels, bool alpha, bool dither) {
    const int side = texture.width;
    PixelFormat format = PixelFormat::Unknown;
    for (PixelFormat candidate :
         candidateFormats(renderer_.option("Texture : 32bits") == 1, alpha)) {
        texture.deviceTexture = renderer_.device().createTexture(side, side, levels, Usage::None,
                                                                 candidate, Pool::Managed);
        if (texture.deviceTexture) {
            format = candidate;
            break;
        }
    }
    if (!texture.deviceTexture) {
        texture.error = 1;
        return;
    }
    std::vector<uint8_t> texels = resampleTexels(pixels, sourceWidth, sourceHeight, side, dither);
    // Each further level is halved from the one before, so texels must be carried along in order.
    // With side 8 and 4 levels the sides are 8, 4, 2, 1, and halveLevel is given the side of the
    // level it reads, such as 8 when making 4.
    for (int level = 0, levelSide = side; level < levels; ++level, levelSide /= 2) {
        if (level > 0)
            texels = halveLevel(texels, levelSide * 2);
        writeLevel(*texture.deviceTexture, level, texels, levelSide, format);
    }
}

void TextureManager::releaseTexture(int slot) {
    Texture* texture = find(slot);
    // An empty slot is no error, which lets createAt and releaseAll call this without checking.
    if (!texture)
        return;
    // A stage must not keep a texture that no longer exists.
    for (int stage = 0; stage < 2; ++stage)
        if (texture->deviceTexture &&
            renderer_.device().texture(stage) == texture->deviceTexture.get())
            renderer_.bindStageTexture(stage, Renderer::kNoTexture, nullptr, false, false);
    (*slots_)[static_cast<size_t>(slot)] = nullptr;
    // Matching by address removes just this entry, and its material and device texture go with it.
    // The stages and the slot were cleared above, so neither is left pointing at it.
    textures_.remove_if([texture](const Texture& t) { return &t == texture; });
}

void TextureManager::releaseAll() {
    for (int slot = 0; slot < kSlots && slots_; ++slot)
        releaseTexture(slot);
    slots_.reset();
}

// Lookups by slot go through here, so a slot out of range, an empty slot and a table not yet made
// all give null.
Texture* TextureManager::find(int slot) const {
    if (!slots_ || slot < 0 || slot >= kSlots)
        return nullptr;
    return (*slots_)[static_cast<size_t>(slot)];
}

const Texture* TextureManager::texture(int slot) const {
    return find(slot);
}

TextureMaterial* TextureManager::materialOf(int slot) {
    Texture* texture = find(slot);
    if (!texture)
        return nullptr;
    // Made with default values on first request. The pointer stays valid until the slot is
    // released or refilled.
    if (!texture->material)
        texture->material = std::make_unique<TextureMaterial>();
    return texture->material.get();
}

void TextureManager::bindStage(int stage, int slot) {
    const Texture* texture = find(slot);
    // An entry without a device texture clears the stage, just as an empty slot does, so the
    // previous texture does not linger there.
    if (texture && texture->deviceTexture)
        renderer_.bindStageTexture(stage, slot, texture->deviceTexture.get(), texture->clamp,
                                   texture->mipmaps);
    else
        renderer_.bindStageTexture(stage, Renderer::kNoTexture, nullptr, false, false);
}
