#pragma once

#include "engine/scene/MeshData.h"
#include "logo/LogoOutline.h"

// The tube mesh around the strokes: `sides` vertices per ring of radius
// `radius`. Closed strokes are thinner rings joined end to start, with
// material 1, 2, ... in their order; open strokes get hemispherical caps
// and material 0 for the first five strokes of the table, 2 after. Faces
// turn outwards; normals come from the mesh.
MeshData buildTubeMesh(const std::vector<LogoStroke>& strokes, int sides, float radius);
