#pragma once

#include "tools/assetgen/Canvas.h"

#include <cstdint>
#include <string>
#include <vector>

struct Lib3dsFile;

// A vertex in the game's own coordinates (y up, z towards the menu camera)
// with picture coordinates (v downwards from the top row). ModelFile turns
// both into the conventions of a 3DS file, which the game's importers turn
// back.
struct ModelVertex {
    float x, y, z, u, v;
};

// A triangle mesh; triangles run counter-clockwise seen from outside.
struct Mesh {
    std::vector<ModelVertex> vertices;
    std::vector<uint16_t> indices;

    uint16_t add(const ModelVertex& vertex);
    void triangle(uint16_t a, uint16_t b, uint16_t c);
    // a, b, c, d counter-clockwise seen from outside.
    void quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d);
    // a, b, c, d around a planar quad in either direction; the triangles are
    // wound so that their front faces the direction (nx, ny, nz).
    void quadFacing(uint16_t a, uint16_t b, uint16_t c, uint16_t d, float nx, float ny, float nz);
    void triangleFacing(uint16_t a, uint16_t b, uint16_t c, float nx, float ny, float nz);
};

struct Material {
    std::string name;
    std::string texture;
    Colour ambient{0.45, 0.45, 0.45};
    Colour diffuse{0.6, 0.6, 0.6};
    Colour specular{1, 1, 1};
    float shininess = 0.3f;
    bool twoSided = false;
    bool selfIlluminated = false;
};

// A 3DS file written with lib3ds: materials, and meshes each with an object
// node of its name, in the order they are added.
class ModelFile {
  public:
    ModelFile();
    ~ModelFile();
    ModelFile(const ModelFile&) = delete;
    ModelFile& operator=(const ModelFile&) = delete;

    // The scene's ambient light.
    void setAmbient(Colour ambient);
    void addMaterial(const Material& material);
    // Throws std::runtime_error when the mesh has more points than 3DS holds.
    void addObject(const std::string& name, const Mesh& mesh, const std::string& material);
    void save(const std::string& path) const;

  private:
    Lib3dsFile* file_;
    uint16_t nextNodeId_ = 0;
};
