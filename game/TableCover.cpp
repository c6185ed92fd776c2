#include "game/TableCover.h"

#include "engine/scene/MeshData.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

bool tableCoversRectangle(const MeshData& table, float minX, float maxX, float minZ, float maxZ) {
    if (table.vertices.empty() || table.faces.empty())
        return false;
    float boxMinX = FLT_MAX, boxMaxX = -FLT_MAX, boxMinZ = FLT_MAX, boxMaxZ = -FLT_MAX;
    const float height = table.vertices[0].position.y;
    for (const MeshVertex& v : table.vertices) {
        boxMinX = std::min(boxMinX, v.position.x), boxMaxX = std::max(boxMaxX, v.position.x);
        boxMinZ = std::min(boxMinZ, v.position.z), boxMaxZ = std::max(boxMaxZ, v.position.z);
        if (v.position.y != height)
            return false;
    }
    if (minX < boxMinX || maxX > boxMaxX || minZ < boxMinZ || maxZ > boxMaxZ)
        return false;
    // Faces that neither overlap nor leave a gap add up to the box's area.
    double area = 0;
    for (const MeshFace& face : table.faces) {
        const Vector3* corner[3];
        for (int k = 0; k < 3; ++k) {
            const int index = face.indices[k];
            if (index < 0 || index >= int(table.vertices.size()))
                return false;
            corner[k] = &table.vertices[static_cast<size_t>(index)].position;
        }
        const double ax = corner[1]->x - corner[0]->x, az = corner[1]->z - corner[0]->z;
        const double bx = corner[2]->x - corner[0]->x, bz = corner[2]->z - corner[0]->z;
        area += std::fabs(ax * bz - az * bx) / 2;
    }
    const double boxArea = double(boxMaxX - boxMinX) * double(boxMaxZ - boxMinZ);
    return std::fabs(area - boxArea) <= 1e-4 * boxArea;
}
