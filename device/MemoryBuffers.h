#pragma once

#include "device/BufferBytes.h"
#include "device/Device.h"

#include <cstdint>
#include <vector>

// Vertex and index buffers whose bytes live in memory, as every device here
// keeps them: they differ only in what describes their data. A device that
// watches the locks overrides lock and unlock and calls these.
template <class Interface> class MemoryBuffer : public Interface {
  public:
    MemoryBuffer(int size, Pool pool) : bytes_(size, pool) {}
    int sizeInBytes() const override { return bytes_.size(); }
    Pool pool() const override { return bytes_.pool(); }
    bool lock(int offset, int size, void** data, uint32_t) override {
        return bytes_.lock(offset, size, data);
    }
    void unlock() override { bytes_.unlock(); }
    const uint8_t* data() const { return bytes_.data(); }
    const std::vector<uint8_t>& bytes() const { return bytes_.bytes(); }

  private:
    BufferBytes bytes_;
};

class MemoryVertexBuffer : public MemoryBuffer<VertexBuffer> {
  public:
    MemoryVertexBuffer(int size, uint32_t fvf, Pool pool) : MemoryBuffer(size, pool), fvf_(fvf) {}
    uint32_t fvf() const override { return fvf_; }

  private:
    uint32_t fvf_;
};

class MemoryIndexBuffer : public MemoryBuffer<IndexBuffer> {
  public:
    MemoryIndexBuffer(int size, IndexFormat format, Pool pool)
        : MemoryBuffer(size, pool), format_(format) {}
    IndexFormat format() const override { return format_; }

  private:
    IndexFormat format_;
};
