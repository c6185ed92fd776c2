#pragma once

#include "engine/math/Vector.h"

#include <optional>

class MeshData;

// The table top's extent on the ground (world units), when its mesh is
// flat and its faces fill that box without a gap.
struct TableTop {
    float minX, maxX, minZ, maxZ, height;
};
std::optional<TableTop> wholeTableTop(const MeshData& table);

// Whether the table top, seen straight from above, covers the ground
// rectangle minX..maxX by minZ..maxZ. Then nothing drawn behind the table
// can show there.
bool tableCoversRectangle(const TableTop& table, float minX, float maxX, float minZ, float maxZ);

// The angle below the horizon (degrees) past which every ray from an eye
// above the table meets it, so that nothing behind the table shows lower
// than that; 0 for an eye that is not above the table.
float tableHidesBelow(const TableTop& table, Vector3 eye);
