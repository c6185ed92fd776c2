#pragma once

#include "engine/geometry/GeometryBuffer.h"
#include "engine/math/Matrix4.h"
#include "engine/scene/MeshData.h"
#include "engine/scene/SceneImport.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class Renderer;

struct SceneObject {
    std::string name;
    MeshData mesh;
    std::unique_ptr<GeometryBuffer> buffer; // made by finish
    int textureSlot = -1;
    bool lit = false;
    bool twoSided = false;
    // Colour with the material's transparency as the fourth value.
    float ambient[4] = {0, 0, 0, 0};
    float diffuse[4] = {0, 0, 0, 0};
    float specular[4] = {1, 1, 1, 1};
    // The vertex colours' alpha reaches the buffer, for a see-through layer.
    bool vertexAlpha = false;
};

// A 3DS file's objects ready to draw, with its lights and cameras.
class Scene {
  public:
    // Renderer null: the first renderer created. Textures need the texture
    // manager of that renderer; without one the objects stay untextured.
    explicit Scene(Renderer* renderer = nullptr);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // what: SceneParts bits. 0 when the file cannot be read; the scene is
    // then empty. What had to be left out is written to the engine log.
    int load(const std::string& directory, const std::string& file,
             const std::string& textureDirectory, int what);
    // Builds every object's geometry buffer.
    void finish();
    void draw();
    // One object, with the scene's world matrix; nothing for a bad index.
    void drawObject(int index);
    SceneObject* object(int index);
    int objectCount() const { return static_cast<int>(objects.size()); }
    void release();

    std::vector<std::unique_ptr<SceneObject>> objects;
    std::vector<SceneLight> lights;
    std::vector<SceneCamera> cameras;
    float ambient[3] = {0, 0, 0};
    Matrix4 world;
    std::string path;

  private:
    void drawOne(SceneObject& object);
    void loadTexture(SceneObject& object, const std::string& file,
                     std::map<std::string, int>& loaded);

    Renderer* renderer_;
};
