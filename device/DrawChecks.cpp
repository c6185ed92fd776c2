/*
 * Screens the arguments of draws from memory without touching the vertex data itself: one check
 * turns a primitive count into a vertex count, the other compares each index with the number of
 * vertices.
 */
#include "device/DrawChecks.h"

int memoryDrawVertexCount(PrimitiveType type, int primitiveCount, const void* vertices,
                          int stride) {
    if (!vertices || stride <= 0)
        return 0;
    return primitiveVertexCount(type, primitiveCount);
}

bool validClipSpaceDraw(const ClipVertex* vertices, int vertexCount, const uint16_t* indices,
                        int indexCount) {
    if (!vertices || vertexCount <= 0 || !indices || indexCount < 3)
        return false;
    // Indices count from 0, so with 4 vertices index 3 passes and index 4 refuses the whole draw.
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] >= vertexCount)
            return false;
    return true;
}
