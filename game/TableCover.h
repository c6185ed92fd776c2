#pragma once

class MeshData;

// Whether the table top, a flat mesh seen straight from above, covers the
// ground rectangle minX..maxX by minZ..maxZ (world units): its faces fill
// its bounding box without a gap, and the box holds the rectangle. Then
// nothing drawn behind the table can show there.
bool tableCoversRectangle(const MeshData& table, float minX, float maxX, float minZ, float maxZ);
