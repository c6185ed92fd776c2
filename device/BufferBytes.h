#pragma once

#include "device/DeviceTypes.h"

#include <cstdint>
#include <vector>

// The memory of a vertex or index buffer with its lock bookkeeping, kept the
// same way by every device.
class BufferBytes {
  public:
    BufferBytes(int size, Pool pool) : bytes_(static_cast<size_t>(size)), pool_(pool) {}
    // A size of 0 locks to the end. False when already locked or when the
    // range leaves the buffer.
    bool lock(int offset, int size, void** data);
    void unlock() { locked_ = false; }
    int size() const { return static_cast<int>(bytes_.size()); }
    Pool pool() const { return pool_; }
    const uint8_t* data() const { return bytes_.data(); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

  private:
    std::vector<uint8_t> bytes_;
    Pool pool_;
    bool locked_ = false;
};
