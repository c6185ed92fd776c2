/*
 * Provides textures, buffers, declarations and surfaces that need no graphics, each holding an id
 * and a reference to the device that records for it. Texture and buffer locks go to the record
 * first and then to the memory class that does the work, so a test can check the calls as well as
 * the bytes. The buffers share one template that is told which operations to record, while the
 * other types name theirs themselves. Destruction is reported too, so the device has to outlive
 * its resources.
 */
#pragma once

#include "device/MemoryBuffers.h"
#include "device/TextureLevels.h"
#include "device/recording/RecordingDevice.h"

#include <vector>

// Resources of the recording device: plain memory that reports its locks and
// its destruction to the device's record.

class RecordedTexture : public DeviceTexture {
  public:
    RecordedTexture(RecordingDevice& device, int id, int width, int height, int levels,
                    PixelFormat format, Pool pool);
    ~RecordedTexture() override;
    int id() const { return id_; }
    int levelCount() const override { return levels_.count(); }
    SurfaceDescription levelDescription(int level) const override {
        return levels_.description(level);
    }
    bool lock(int level, LockedRect& out) override;
    void unlock(int level) override;
    // The bytes of one level as last written.
    const std::vector<uint8_t>& levelBytes(int level) const { return levels_.bytes(level); }

  private:
    RecordingDevice& device_;
    int id_;
    // Kept to be reported at destruction; the level storage is not given it.
    Pool pool_;
    TextureLevels levels_;
};

// What a buffer's locks and release are recorded as.
struct BufferCalls {
    DeviceCall lock, unlock, release;
};

// A memory buffer that reports its locks and its release to the record.
template <class Buffer> class RecordedBuffer : public Buffer {
  public:
    // Description is the fvf for vertex buffers and the index format for index buffers, passed
    // straight to the base constructor.
    template <class Description>
    RecordedBuffer(RecordingDevice& device, int id, BufferCalls calls, int size,
                   Description description, Pool pool)
        : Buffer(size, description, pool), device_(device), id_(id), calls_(calls) {}
    // The base part is still whole while this body runs, so pool() can be asked here.
    ~RecordedBuffer() override { device_.resourceDestroyed(calls_.release, id_, this->pool()); }
    int id() const { return id_; }
    bool lock(int offset, int size, void** data, uint32_t lockFlags) override {
        // Vertex buffer 3 locked at offset 16 for 32 bytes with flags 0 is recorded as
        // LockVertexBuffer {3, 16, 32, 0, 0, 0}.
        device_.record(calls_.lock, id_, offset, size, lockFlags);
        return Buffer::lock(offset, size, data, lockFlags);
    }
    void unlock() override {
        device_.record(calls_.unlock, id_);
        Buffer::unlock();
    }

  private:
    RecordingDevice& device_;
    int id_;
    BufferCalls calls_;
};

class RecordedVertexBuffer final : public RecordedBuffer<MemoryVertexBuffer> {
  public:
    RecordedVertexBuffer(RecordingDevice& device, int id, int size, uint32_t fvf, Pool pool)
        : RecordedBuffer(device, id,
                         {DeviceCall::LockVertexBuffer, DeviceCall::UnlockVertexBuffer,
                          DeviceCall::ReleaseVertexBuffer},
                         size, fvf, pool) {}
};

class RecordedIndexBuffer final : public RecordedBuffer<MemoryIndexBuffer> {
  public:
    RecordedIndexBuffer(RecordingDevice& device, int id, int size, IndexFormat format, Pool pool)
        : RecordedBuffer(device, id,
                         {DeviceCall::LockIndexBuffer, DeviceCall::UnlockIndexBuffer,
                          DeviceCall::ReleaseIndexBuffer},
                         size, format, pool) {}
};

class RecordedVertexDeclaration : public VertexDeclaration {
  public:
    RecordedVertexDeclaration(RecordingDevice& device, int id, const VertexElement* elements,
                              int count);
    ~RecordedVertexDeclaration() override;
    int id() const { return id_; }
    const std::vector<VertexElement>& elements() const override { return elements_; }

  private:
    RecordingDevice& device_;
    int id_;
    std::vector<VertexElement> elements_;
};

// Carries a description and no pixels; what it adds to the record is its release.
class RecordedSurface : public DeviceSurface {
  public:
    RecordedSurface(RecordingDevice& device, int id, SurfaceDescription description);
    ~RecordedSurface() override;
    SurfaceDescription description() const override { return description_; }

  private:
    RecordingDevice& device_;
    int id_;
    SurfaceDescription description_;
};
