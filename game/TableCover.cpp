/*
 * Tells how much of what lies behind the table its flat top hides. wholeTableTop reduces the mesh
 * to a box and a height, or to nothing when the mesh does not fill such a box; the other two
 * functions work on that box and rely on its having no gaps.
 */
#include "game/TableCover.h"

#include "engine/math/Matrix4.h"
#include "engine/scene/MeshData.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

std::optional<TableTop> wholeTableTop(const MeshData& table) {
    if (table.vertices.empty() || table.faces.empty())
        return std::nullopt;
    TableTop top{FLT_MAX, -FLT_MAX, FLT_MAX, -FLT_MAX, table.vertices[0].position.y};
    for (const MeshVertex& v : table.vertices) {
        top.minX = std::min(top.minX, v.position.x), top.maxX = std::max(top.maxX, v.position.x);
        top.minZ = std::min(top.minZ, v.position.z), top.maxZ = std::max(top.maxZ, v.position.z);
        // Heights are compared exactly: a single vertex off the first one's height rejects the
        // mesh.
        if (v.position.y != top.height)
            return std::nullopt;
    }
    // Faces that neither overlap nor leave a gap add up to the box's area.
    double area = 0;
    for (const MeshFace& face : table.faces) {
        const Vector3* corner[3];
        for (int k = 0; k < 3; ++k) {
            const int index = face.indices[k];
            if (index < 0 || index >= int(table.vertices.size()))
                return std::nullopt;
            corner[k] = &table.vertices[static_cast<size_t>(index)].position;
        }
        const double ax = corner[1]->x - corner[0]->x, az = corner[1]->z - corner[0]->z;
        const double bx = corner[2]->x - corner[0]->x, bz = corner[2]->z - corner[0]->z;
        // Half the cross product of two edges is the triangle's area; fabs makes the winding order
        // irrelevant.
        area += std::fabs(ax * bz - az * bx) / 2;
    }
    const double boxArea = double(top.maxX - top.minX) * double(top.maxZ - top.minZ);
    // A box of 2 by 1 allows a difference of 0.0002, for rounding.
    if (std::fabs(area - boxArea) > 1e-4 * boxArea)
        return std::nullopt;
    return top;
}

bool tableCoversRectangle(const TableTop& table, float minX, float maxX, float minZ, float maxZ) {
    return minX >= table.minX && maxX <= table.maxX && minZ >= table.minZ && maxZ <= table.maxZ;
}

float tableHidesBelow(const TableTop& table, Vector3 eye) {
    const float above = eye.y - table.height;
    // The nearest edge is where the steepest ray leaves the table.
    const float nearestEdge = std::min(std::min(eye.x - table.minX, table.maxX - eye.x),
                                       std::min(eye.z - table.minZ, table.maxZ - eye.z));
    if (!(above > 0) || !(nearestEdge > 0))
        return 0;
    // An eye 1 above the table and 1 from the nearest edge gives 45 degrees; 2 from it gives about
    // 26.6.
    return std::atan2(above, nearestEdge) * kRadiansToDegrees;
}
