/*
 * Gives the GUI tests a renderer whose draws can be inspected, along with helpers that build and
 * read surfaces. VertexKeepingDevice remembers the buffer bound to stream 0 and copies out the
 * vertices of each indexed draw, then hands the call on to the recording device beneath it.
 * RecordedRenderer puts such a device under a renderer and its texture manager.
 */
#pragma once

#include "device/MemoryBuffers.h"
#include "device/recording/RecordingDevice.h"
#include "engine/Renderer.h"
#include "engine/texture/TextureManager.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

// The font the build ships.
constexpr const char* kFontPath = DEZZARO_TEST_FONT;

struct DrawnVertex {
    float x = 0, y = 0, z = 0;
    uint32_t argb = 0; // the diffuse colour
};

// The recording device that also keeps, for every indexed draw, the
// vertices it drew from stream 0.
class VertexKeepingDevice : public RecordingDevice {
  public:
    void setStreamSource(int stream, VertexBuffer* buffer, int offsetInBytes, int stride) override {
        if (stream == 0)
            stream0_ = buffer;
        RecordingDevice::setStreamSource(stream, buffer, offsetInBytes, stride);
    }
    DeviceResult drawIndexedPrimitive(PrimitiveType type, int baseVertex, int minIndex,
                                      int vertexCount, int startIndex,
                                      int primitiveCount) override {
        // An entry is added even when no vertices can be read, so the entries stay in step with
        // the indexed draws.
        std::vector<DrawnVertex>& vertices = drawnVertices.emplace_back();
        if (const auto* buffer = dynamic_cast<const MemoryVertexBuffer*>(stream0_)) {
            const FvfLayout layout = fvfLayout(buffer->fvf());
            // With baseVertex 100, minIndex 4 and vertexCount 8 this copies vertices 104 to 111.
            for (int i = baseVertex + minIndex; i < baseVertex + minIndex + vertexCount; ++i) {
                const uint8_t* bytes = buffer->data() + i * layout.stride;
                DrawnVertex& vertex = vertices.emplace_back();
                std::memcpy(&vertex.x, bytes + layout.position, 3 * sizeof(float));
                // A vertex format without a diffuse colour has a negative offset here, and argb
                // stays 0.
                if (layout.diffuse >= 0)
                    std::memcpy(&vertex.argb, bytes + layout.diffuse, sizeof vertex.argb);
            }
        }
        return RecordingDevice::drawIndexedPrimitive(type, baseVertex, minIndex, vertexCount,
                                                     startIndex, primitiveCount);
    }

    std::vector<std::vector<DrawnVertex>> drawnVertices;

  private:
    const VertexBuffer* stream0_ = nullptr;
};

// A renderer on the recording device with its texture manager.
struct RecordedRenderer {
    RecordedRenderer() { EXPECT_EQ(renderer.createDevice(1024, 768, 2), 1); }

    // The order matters: the renderer is built on the device and the textures on the renderer, and
    // destruction runs from the bottom up.
    VertexKeepingDevice device;
    Renderer renderer{device};
    TextureManager textures{renderer};
};

// A 32-bit surface laid out as SDL_ttf's blended renderings, each pixel's
// alpha given by alphaAt(column, row).
inline SDL_Surface* makeRendering(int width, int height,
                                  const std::function<uint8_t(int, int)>& alphaAt) {
    // The caller owns the surface and must release it with SDL_FreeSurface().
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00FF0000,
                                                0x0000FF00, 0x000000FF, 0xFF000000);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The pitch counts bytes and may exceed width * 4, so rows are stepped in bytes before
            // the cast to pixels.
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                    y * surface->pitch);
            // An alpha of 0x80 gives the word 0x80123456.
            row[x] = (static_cast<uint32_t>(alphaAt(x, y)) << 24) | 0x123456u;
        }
    return surface;
}

// The page pixel at (x, y) as an ARGB word.
inline uint32_t pagePixel(const SDL_Surface* page, int x, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(page->pixels) +
                                             y * page->pitch)[x];
}
