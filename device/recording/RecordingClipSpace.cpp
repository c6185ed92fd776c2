/*
 * Logs clip-space draws, pixel shader changes and render target switches without drawing anything.
 * Each call is recorded before it is checked, so refused calls show up in the log too.
 */
#include "device/DrawChecks.h"
#include "device/effect/ShaderProgram.h"
#include "device/recording/RecordingDevice.h"
#include "device/recording/RecordingResources.h"

DeviceResult RecordingDevice::drawClipSpace(const ClipVertex* vertices, int vertexCount,
                                            const uint16_t* indices, int indexCount) {
    record(DeviceCall::DrawClipSpace, vertexCount, indexCount);
    if (!usable() || !validClipSpaceDraw(vertices, vertexCount, indices, indexCount))
        return DeviceResult::InvalidCall;
    // Copies are kept, so the caller's arrays may change after the call. A refused draw leaves the
    // previous copy in place.
    lastClipVertices_.assign(vertices, vertices + vertexCount);
    lastClipIndices_.assign(indices, indices + indexCount);
    return DeviceResult::Ok;
}

void RecordingDevice::setPixelShader(const ShaderProgram* program) {
    record(DeviceCall::SetPixelShader, program ? static_cast<int64_t>(program->serial) : 0);
    // Only the pointer is kept, so the program must outlive its use here; the log has its serial,
    // or 0 for none.
    pixelShader_ = program;
}

bool RecordingDevice::setRenderTarget(DeviceTexture* target) {
    auto* texture = dynamic_cast<RecordedTexture*>(target);
    record(DeviceCall::SetRenderTarget, texture ? texture->id() : 0);
    // Null, the way back to the window, needs only a device and works even while render targets
    // are refused. A texture of another class is logged as 0 and refused.
    return hasDevice_ && (!target || (texture && !setup.refuseRenderTargets));
}
