#pragma once

#include "engine/scene/MeshData.h"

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
    // The highlight colour; a matte material has a dark one.
    float specular[4] = {1, 1, 1, 1};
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

// Reads a 3DS file through the guard and lib3ds and imports the parts
// asked for. False when the file could not be read; why is in problems.
bool importSceneFile(const std::string& path, int what, ImportedScene& scene,
                     std::vector<std::string>& problems);

enum class GuiModelImport {
    Unreadable, // the file could not be read
    NoModel,    // no mesh on its first node
    Imported,
};

// A GUI model from a 3DS file; see importGuiModel in lib3ds/Lib3dsImport.h.
GuiModelImport importGuiModelFile(const std::string& path, MeshData& mesh, float& top,
                                  std::vector<std::string>& problems);
