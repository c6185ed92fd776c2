#pragma once

#include "device/ClipVertex.h"
#include "device/DeviceTypes.h"
#include "device/DriverTime.h"
#include "engine/math/Matrix4.h"

#include <memory>
#include <vector>

// Resources are owned by whoever created them (std::unique_ptr) and must be
// destroyed before the device that made them.

struct ShaderProgram;

class DeviceTexture {
  public:
    virtual ~DeviceTexture() = default;
    virtual int levelCount() const = 0;
    virtual SurfaceDescription levelDescription(int level) const = 0;
    // Gives write (and read) access to one mip level, rows top to bottom.
    virtual bool lock(int level, LockedRect& out) = 0;
    virtual void unlock(int level) = 0;
};

class VertexBuffer {
  public:
    virtual ~VertexBuffer() = default;
    virtual int sizeInBytes() const = 0;
    virtual uint32_t fvf() const = 0;
    virtual Pool pool() const = 0;
    // offset and size in bytes; size 0 locks everything from offset on.
    virtual bool lock(int offset, int size, void** data, uint32_t lockFlags) = 0;
    virtual void unlock() = 0;
};

class IndexBuffer {
  public:
    virtual ~IndexBuffer() = default;
    virtual int sizeInBytes() const = 0;
    virtual IndexFormat format() const = 0;
    virtual Pool pool() const = 0;
    virtual bool lock(int offset, int size, void** data, uint32_t lockFlags) = 0;
    virtual void unlock() = 0;
};

class VertexDeclaration {
  public:
    virtual ~VertexDeclaration() = default;
    virtual const std::vector<VertexElement>& elements() const = 0;
};

// The back buffer as the renderer holds it between resets.
class DeviceSurface {
  public:
    virtual ~DeviceSurface() = default;
    virtual SurfaceDescription description() const = 0;
};

// The graphics device as the renderer drives it: the window and its modes,
// the adapter probe, the device's life (creation, lost state, reset), the
// frame, fixed-function state and drawing. Every call after a failed or
// missing creation fails harmlessly.
class Device {
  public:
    virtual ~Device() = default;

    // Window
    // Full-screen sizes offered at the given depth; out is filled only when
    // the answer is Listed.
    virtual WindowModeList windowModes(int bitsPerPixel, std::vector<DisplayMode>& out) = 0;
    // Opens or re-opens the window at that size; false when refused.
    virtual bool setWindowMode(int width, int height, int bitsPerPixel, bool fullScreen) = 0;

    // Adapter probe (before and between device creations)
    virtual bool open() = 0; // connects to the graphics system; false when unavailable
    virtual bool isOpen() const = 0;
    virtual int adapterCount() = 0;
    virtual void adapterModes(int adapter, PixelFormat format, std::vector<DisplayMode>& out) = 0;
    virtual bool checkDeviceType(int adapter, DeviceType type, PixelFormat displayFormat,
                                 PixelFormat backBufferFormat, bool windowed) = 0;
    virtual bool checkDepthStencilFormat(int adapter, PixelFormat displayFormat,
                                         PixelFormat depthFormat) = 0;
    virtual bool deviceCaps(int adapter, DeviceType type, DeviceCaps& out) = 0;

    // Device life
    virtual DeviceResult createDevice(int adapter, DeviceType type, VertexProcessing processing,
                                      const PresentParameters& parameters) = 0;
    virtual bool hasDevice() const = 0;
    // Returns Ok, DeviceLost or DeviceNotReset.
    virtual DeviceResult testCooperativeLevel() = 0;
    virtual DeviceResult reset(const PresentParameters& parameters) = 0;
    // Releases the device (resources must be gone) and then the connection.
    virtual void releaseDevice() = 0;
    virtual void close() = 0;
    virtual std::unique_ptr<DeviceSurface> backBuffer() = 0;
    virtual Viewport viewport() = 0;
    virtual void setViewport(const Viewport& viewport) = 0;

    // Frame
    virtual DeviceResult beginScene() = 0;
    virtual DeviceResult endScene() = 0;
    virtual DeviceResult clear(uint32_t clearFlags, uint32_t argb, float z, uint32_t stencil) = 0;
    virtual DeviceResult present() = 0;

    // Fixed-function state
    virtual void setTransform(TransformType type, const Matrix4& matrix) = 0;
    virtual Matrix4 transform(TransformType type) const = 0;
    virtual void setLight(int index, const Light& light) = 0;
    virtual void enableLight(int index, bool enable) = 0;
    virtual void setMaterial(const Material& material) = 0;
    virtual void setRenderState(RenderState state, uint32_t value) = 0;
    // The values last given, so that effects can put back what they change.
    virtual uint32_t renderState(RenderState state) const = 0;
    virtual uint32_t textureStageState(int stage, TextureStageState state) const = 0;
    virtual void setTextureStageState(int stage, TextureStageState state, uint32_t value) = 0;
    virtual void setSamplerState(int stage, SamplerState state, uint32_t value) = 0;
    // nullptr unbinds the stage.
    virtual void setTexture(int stage, DeviceTexture* texture) = 0;
    virtual DeviceTexture* texture(int stage) const = 0;

    // Resources; nullptr when refused (format, pool, size or no device).
    virtual std::unique_ptr<DeviceTexture> createTexture(int width, int height, int levels,
                                                         uint32_t usage, PixelFormat format,
                                                         Pool pool) = 0;
    virtual std::unique_ptr<VertexBuffer> createVertexBuffer(int sizeInBytes, uint32_t usage,
                                                             uint32_t fvf, Pool pool) = 0;
    virtual std::unique_ptr<IndexBuffer> createIndexBuffer(int sizeInBytes, uint32_t usage,
                                                           IndexFormat format, Pool pool) = 0;
    virtual std::unique_ptr<VertexDeclaration>
    createVertexDeclaration(const VertexElement* elements, int count) = 0;

    // Vertex input and drawing. An FVF and a declaration replace each other.
    virtual void setFvf(uint32_t fvf) = 0;
    virtual void setVertexDeclaration(VertexDeclaration* declaration) = 0;
    virtual void setStreamSource(int stream, VertexBuffer* buffer, int offsetInBytes,
                                 int stride) = 0;
    virtual void setIndices(IndexBuffer* indices) = 0;
    virtual DeviceResult drawPrimitive(PrimitiveType type, int startVertex, int primitiveCount) = 0;
    virtual DeviceResult drawIndexedPrimitive(PrimitiveType type, int baseVertex, int minIndex,
                                              int vertexCount, int startIndex,
                                              int primitiveCount) = 0;
    // Draws vertices of the current FVF straight from memory.
    virtual DeviceResult drawPrimitiveUp(PrimitiveType type, int primitiveCount,
                                         const void* vertices, int stride) = 0;

    // Shaded vertices (effects): an indexed triangle list of clip-space
    // vertices with the current render and stage states; transforms and
    // lighting do not apply. Every index must name one of the vertices.
    virtual DeviceResult drawClipSpace(const ClipVertex* vertices, int vertexCount,
                                       const uint16_t* indices, int indexCount) = 0;
    // A ps.1.4 program that replaces the texture stages' operations for the
    // following draws; nullptr returns to the stages. The device may keep a
    // translation of it under its serial number.
    virtual void setPixelShader(const ShaderProgram* program) = 0;

    // Draws go into target, a texture made with Usage::RenderTarget, until a
    // call with nullptr returns them to the back buffer; the viewport covers
    // the whole target meanwhile. The picture drawn reads back upside down:
    // v = 1 is its top row. False when the device cannot, and the draws then
    // stay where they went.
    virtual bool setRenderTarget(DeviceTexture* target) = 0;

    // The CPU time this thread has spent in the driver's calls, for frame
    // statistics; a device with no driver has none to meter.
    virtual DriverTime* driverTime() { return nullptr; }
};
