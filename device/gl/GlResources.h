#pragma once

#include "device/Device.h"
#include "device/MemoryBuffers.h"
#include "device/TextureLevels.h"
#include "device/gl/GlHeaders.h"

#include <array>
#include <vector>

class GlDevice;

// Every texture keeps its texels in memory: the lock writes there, the
// unlock uploads, and a new GL context gets them all again.
class GlTexture : public DeviceTexture {
  public:
    GlTexture(GlDevice& device, int width, int height, int levels, PixelFormat format);
    ~GlTexture() override;
    int levelCount() const override { return levels_.count(); }
    SurfaceDescription levelDescription(int level) const override {
        return levels_.description(level);
    }
    bool lock(int level, LockedRect& out) override { return levels_.lock(level, out); }
    void unlock(int level) override;

    GLuint name() const { return name_; }
    // Makes the GL texture anew in the current context from the memory copy.
    void restore();
    // Sampler values last given to GL for this texture; the draw compares.
    std::array<uint32_t, 5> appliedSampler{};

  private:
    void upload(int level);
    GlDevice& device_;
    TextureLevels levels_;
    GLuint name_ = 0;
};

// Vertex and index data live in memory and are drawn from there.
class GlVertexBuffer final : public MemoryVertexBuffer {
    using MemoryVertexBuffer::MemoryVertexBuffer;
};

class GlIndexBuffer final : public MemoryIndexBuffer {
    using MemoryIndexBuffer::MemoryIndexBuffer;
};

class GlVertexDeclaration : public VertexDeclaration {
  public:
    GlVertexDeclaration(const VertexElement* elements, int count)
        : elements_(elements, elements + count) {}
    const std::vector<VertexElement>& elements() const override { return elements_; }

  private:
    std::vector<VertexElement> elements_;
};

class GlSurface : public DeviceSurface {
  public:
    explicit GlSurface(SurfaceDescription description) : description_(description) {}
    SurfaceDescription description() const override { return description_; }

  private:
    SurfaceDescription description_;
};
