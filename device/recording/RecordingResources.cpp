#include "device/recording/RecordingResources.h"

#include <algorithm>

RecordedTexture::RecordedTexture(RecordingDevice& device, int id, int width, int height, int levels,
                                 PixelFormat format, Pool pool)
    : device_(device), id_(id), pool_(pool), levels_(width, height, levels, format) {}

RecordedTexture::~RecordedTexture() {
    device_.resourceDestroyed(DeviceCall::ReleaseTexture, id_, pool_);
}

bool RecordedTexture::lock(int level, LockedRect& out) {
    device_.record(DeviceCall::LockTexture, id_, level);
    return levels_.lock(level, out);
}

void RecordedTexture::unlock(int level) {
    device_.record(DeviceCall::UnlockTexture, id_, level);
    levels_.unlock(level);
}

RecordedBytes::RecordedBytes(RecordingDevice& device, int id, int size, Pool pool,
                             DeviceCall lockCall, DeviceCall unlockCall, DeviceCall releaseCall)
    : device_(device), id_(id), lockCall_(lockCall), unlockCall_(unlockCall),
      releaseCall_(releaseCall), bytes_(size, pool) {}

RecordedBytes::~RecordedBytes() {
    device_.resourceDestroyed(releaseCall_, id_, bytes_.pool());
}

bool RecordedBytes::lock(int offset, int size, void** data, uint32_t lockFlags) {
    device_.record(lockCall_, id_, offset, size, lockFlags);
    return bytes_.lock(offset, size, data);
}

void RecordedBytes::unlock() {
    device_.record(unlockCall_, id_);
    bytes_.unlock();
}

RecordedVertexBuffer::RecordedVertexBuffer(RecordingDevice& device, int id, int size, uint32_t fvf,
                                           Pool pool)
    : bytes_(device, id, size, pool, DeviceCall::LockVertexBuffer, DeviceCall::UnlockVertexBuffer,
             DeviceCall::ReleaseVertexBuffer),
      fvf_(fvf) {}

RecordedIndexBuffer::RecordedIndexBuffer(RecordingDevice& device, int id, int size,
                                         IndexFormat format, Pool pool)
    : bytes_(device, id, size, pool, DeviceCall::LockIndexBuffer, DeviceCall::UnlockIndexBuffer,
             DeviceCall::ReleaseIndexBuffer),
      format_(format) {}

RecordedVertexDeclaration::RecordedVertexDeclaration(RecordingDevice& device, int id,
                                                     const VertexElement* elements, int count)
    : device_(device), id_(id), elements_(elements, elements + count) {}

RecordedVertexDeclaration::~RecordedVertexDeclaration() {
    device_.resourceDestroyed(DeviceCall::ReleaseVertexDeclaration, id_, Pool::Managed);
}

RecordedSurface::RecordedSurface(RecordingDevice& device, int id, SurfaceDescription description)
    : device_(device), id_(id), description_(description) {}

RecordedSurface::~RecordedSurface() {
    device_.resourceDestroyed(DeviceCall::ReleaseBackBuffer, id_, Pool::Default);
}
