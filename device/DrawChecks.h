#pragma once

#include "device/ClipVertex.h"
#include "device/DeviceTypes.h"

#include <cstdint>

// The argument checks of the draws from memory, made once for every device
// so that the backends refuse the same calls.

// Vertices a draw of primitiveCount primitives reads from memory; 0 when the
// call is to be refused (no vertices, no stride, nothing to draw).
int memoryDrawVertexCount(PrimitiveType type, int primitiveCount, const void* vertices, int stride);

// True when there is a triangle to draw and every index names one of the
// vertices: the indices come from shaded effect geometry.
bool validClipSpaceDraw(const ClipVertex* vertices, int vertexCount, const uint16_t* indices,
                        int indexCount);
