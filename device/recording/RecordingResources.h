#pragma once

#include "device/BufferBytes.h"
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
    Pool pool_;
    TextureLevels levels_;
};

// Shared by vertex and index buffers: bytes with lock bookkeeping.
class RecordedBytes {
  public:
    RecordedBytes(RecordingDevice& device, int id, int size, Pool pool, DeviceCall lockCall,
                  DeviceCall unlockCall, DeviceCall releaseCall);
    ~RecordedBytes();
    bool lock(int offset, int size, void** data, uint32_t lockFlags);
    void unlock();
    int id() const { return id_; }
    int size() const { return bytes_.size(); }
    Pool pool() const { return bytes_.pool(); }
    const std::vector<uint8_t>& bytes() const { return bytes_.bytes(); }

  private:
    RecordingDevice& device_;
    int id_;
    DeviceCall lockCall_, unlockCall_, releaseCall_;
    BufferBytes bytes_;
};

class RecordedVertexBuffer : public VertexBuffer {
  public:
    RecordedVertexBuffer(RecordingDevice& device, int id, int size, uint32_t fvf, Pool pool);
    int id() const { return bytes_.id(); }
    int sizeInBytes() const override { return bytes_.size(); }
    uint32_t fvf() const override { return fvf_; }
    Pool pool() const override { return bytes_.pool(); }
    bool lock(int offset, int size, void** data, uint32_t lockFlags) override {
        return bytes_.lock(offset, size, data, lockFlags);
    }
    void unlock() override { bytes_.unlock(); }
    const std::vector<uint8_t>& bytes() const { return bytes_.bytes(); }

  private:
    RecordedBytes bytes_;
    uint32_t fvf_;
};

class RecordedIndexBuffer : public IndexBuffer {
  public:
    RecordedIndexBuffer(RecordingDevice& device, int id, int size, IndexFormat format, Pool pool);
    int id() const { return bytes_.id(); }
    int sizeInBytes() const override { return bytes_.size(); }
    IndexFormat format() const override { return format_; }
    Pool pool() const override { return bytes_.pool(); }
    bool lock(int offset, int size, void** data, uint32_t lockFlags) override {
        return bytes_.lock(offset, size, data, lockFlags);
    }
    void unlock() override { bytes_.unlock(); }
    const std::vector<uint8_t>& bytes() const { return bytes_.bytes(); }

  private:
    RecordedBytes bytes_;
    IndexFormat format_;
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
