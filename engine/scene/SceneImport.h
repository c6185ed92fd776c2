#pragma once

#include "engine/scene/MeshData.h"

#include <lib3ds/file.h>

#include <memory>
#include <string>
#include <vector>

// The parts of a 3DS file a scene load asks for (bits of "what").
namespace SceneParts {
constexpr int Objects = 1;
constexpr int Lights = 2;
constexpr int Cameras = 4;
} // namespace SceneParts

// An object node's mesh with what its material says, before textures and
// geometry buffers exist.
struct ImportedObject {
    std::string name;
    MeshData mesh;
    std::string textureName; // empty: untextured
    bool lit = false;
    bool twoSided = false;
    // Colour with the material's transparency as the fourth value.
    float ambient[4] = {0, 0, 0, 0};
    float diffuse[4] = {0, 0, 0, 0};
};

struct SceneLight {
    std::string name;
    Vector3 position;
    float colour[3] = {0, 0, 0};
};

struct SceneCamera {
    std::string name;
    Vector3 position;
    Vector3 target;
    float roll = 0;
    float fieldOfView = 0;
};

struct ImportedScene {
    std::vector<std::unique_ptr<ImportedObject>> objects;
    std::vector<SceneLight> lights;
    std::vector<SceneCamera> cameras;
    float ambient[3] = {0, 0, 0};
};

// The file's z-up points as the engine's y-up ones: (x, y, z) -> (x, z, -y).
Vector3 sceneFromFile(const float point[3]);

// Walks the node list in order. Object meshes get v -> -v, faces in file
// order and negated vertex normals (the axis swap mirrors them).
ImportedScene importScene(Lib3dsFile& file, int what, std::vector<std::string>& problems);

// A GUI model: the first node when it is an object node, uv (u, 1 - v),
// faces turned (first, third, second). top = the largest z plus 0.5. False
// when there is no such mesh.
bool importGuiModel(Lib3dsFile& file, MeshData& mesh, float& top, std::vector<std::string>& problems);
