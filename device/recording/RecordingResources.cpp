/*
 * Reports texture locks and the destruction of textures, declarations and surfaces to the
 * recording device, which must therefore outlive them.
 */
#include "device/recording/RecordingResources.h"

#include <algorithm>

RecordedTexture::RecordedTexture(RecordingDevice& device, int id, int width, int height, int levels,
                                 PixelFormat format, Pool pool)
    : device_(device), id_(id), pool_(pool), levels_(width, height, levels, format) {}

RecordedTexture::~RecordedTexture() {
    device_.resourceDestroyed(DeviceCall::ReleaseTexture, id_, pool_);
}

bool RecordedTexture::lock(int level, LockedRect& out) {
    // Recorded before the attempt, so a refused lock is in the record too.
    device_.record(DeviceCall::LockTexture, id_, level);
    return levels_.lock(level, out);
}

void RecordedTexture::unlock(int level) {
    device_.record(DeviceCall::UnlockTexture, id_, level);
    levels_.unlock(level);
}

// The elements are copied out of the range, so the caller's array may go away once construction
// ends.
RecordedVertexDeclaration::RecordedVertexDeclaration(RecordingDevice& device, int id,
                                                     const VertexElement* elements, int count)
    : device_(device), id_(id), elements_(elements, elements + count) {}

RecordedVertexDeclaration::~RecordedVertexDeclaration() {
    device_.resourceDestroyed(DeviceCall::ReleaseVertexDeclaration, id_, Pool::Managed);
}

RecordedSurface::RecordedSurface(RecordingDevice& device, int id, SurfaceDescription description)
    : device_(device), id_(id), description_(description) {}

RecordedSurface::~RecordedSurface() {
    // Default is the pool whose live resources make reset fail with InvalidCall.
    device_.resourceDestroyed(DeviceCall::ReleaseBackBuffer, id_, Pool::Default);
}
