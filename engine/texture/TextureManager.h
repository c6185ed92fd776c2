#pragma once

#include "engine/Renderer.h"
#include "engine/texture/Texture.h"

#include <array>
#include <cstdint>
#include <list>
#include <memory>

// The renderer's textures: RGBA pixels become square device textures of 16
// or 32 bits (after the render options "Texture : max width", "Texture :
// clamp", "Texture : mipmap" and "Texture : 32bits"), named by a slot
// number 0..1023 that the rest of the program holds as the handle.
class TextureManager : public RendererClient {
  public:
    static constexpr int kSlots = 1024;

    // Registers with the renderer, which empties the table when it creates
    // its device and when it releases it, and through which code holding the
    // renderer reaches its textures. Destroy the manager first.
    explicit TextureManager(Renderer& renderer);
    ~TextureManager() override;
    TextureManager(const TextureManager&) = delete;
    TextureManager& operator=(const TextureManager&) = delete;

    // A texture of side min(size, "Texture : max width") at the first free
    // slot, from sourceSize x sourceSize RGBA pixels. Returns the slot, or -1
    // when every slot is taken or the arguments make no picture. A texture
    // whose formats are all refused keeps its slot with a non-zero error.
    int createTexture(int size, const uint8_t* pixels, int sourceSize, int flags);
    // The same from a picture that is not square: it is resampled to one.
    int createTexture(int size, const uint8_t* pixels, int sourceWidth, int sourceHeight,
                      int flags);
    // The same into a given slot; a texture there is destroyed first.
    int createTextureRect(int slot, int size, const uint8_t* pixels, int sourceSize, int flags);

    void releaseTexture(int slot);
    // Destroys every texture and the slot table.
    void releaseAll();

    // nullptr for an empty slot or one out of range.
    const Texture* texture(int slot) const;
    // The slot's material, created with its defaults on first request;
    // nullptr for an empty slot.
    TextureMaterial* materialOf(int slot);
    int textureCount() const { return static_cast<int>(textures_.size()); }
    Renderer& renderer() const { return renderer_; }

    // Stage 0 / stage 1: the texture with its addressing and mip filter; an
    // empty slot or a texture that could not be created unbinds the stage.
    void bindTexture(int slot) { bindStage(0, slot); }
    void bindTexture2(int slot) { bindStage(1, slot); }

    void deviceCreating(Renderer&) override { releaseAll(); }
    void deviceReleasing() override { releaseAll(); }

  private:
    int createAt(int slot, int size, const uint8_t* pixels, int sourceWidth, int sourceHeight,
                 int flags);
    void fillDeviceTexture(Texture& texture, const uint8_t* pixels, int sourceWidth,
                           int sourceHeight, int levels, bool alpha, bool dither);
    void bindStage(int stage, int slot);
    Texture* find(int slot) const;

    Renderer& renderer_;
    std::list<Texture> textures_; // creation order
    std::unique_ptr<std::array<Texture*, kSlots>> slots_;
};
