#pragma once

#include "engine/scene/SceneImport.h"

#include <lib3ds/file.h>

// Walks the node list in order. Object meshes get v -> -v, faces in file
// order and negated vertex normals (the axis swap mirrors them).
ImportedScene importScene(Lib3dsFile& file, int what, std::vector<std::string>& problems);

// A GUI model: the first node when it is an object node, uv (u, 1 - v),
// faces turned (first, third, second). top = the largest z plus 0.5. False
// when there is no such mesh.
bool importGuiModel(Lib3dsFile& file, MeshData& mesh, float& top,
                    std::vector<std::string>& problems);
