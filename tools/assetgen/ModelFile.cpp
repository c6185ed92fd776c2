/*
 * Collects meshes in the game's coordinates and writes them as a 3DS file through lib3ds. Mesh
 * gathers points and triangles and can choose the winding from a wanted direction; ModelFile
 * copies a finished mesh into lib3ds structures, turning axes and picture coordinates on the way.
 * Materials and objects gather in one lib3ds file until save writes it, and faces refer to their
 * material by name alone.
 */
#include "tools/assetgen/ModelFile.h"

#include <lib3ds/file.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>

#include <cstring>
#include <stdexcept>

namespace {

// N is deduced from the target array. strncpy writes N - 1 bytes at most, so a name of exactly
// that length relies on the target's last byte being zero already.
template <size_t N> void copyName(char (&target)[N], const std::string& name) {
    if (name.size() >= N)
        throw std::runtime_error("3DS name too long: " + name);
    std::strncpy(target, name.c_str(), N - 1);
}

void copyColour(Lib3dsRgba target, Colour c) {
    target[0] = static_cast<float>(c.r);
    target[1] = static_cast<float>(c.g);
    target[2] = static_cast<float>(c.b);
    target[3] = 1;
}

} // namespace

uint16_t Mesh::add(const ModelVertex& vertex) {
    // Indices have 16 bits, and the last one handed out is 65534. Checking before the push leaves
    // the mesh unchanged on failure.
    if (vertices.size() >= 65535)
        throw std::runtime_error("mesh has too many points for a 3DS file");
    vertices.push_back(vertex);
    return static_cast<uint16_t>(vertices.size() - 1);
}

void Mesh::triangle(uint16_t a, uint16_t b, uint16_t c) {
    indices.insert(indices.end(), {a, b, c});
}

void Mesh::quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    triangle(a, b, c);
    triangle(a, c, d);
}

void Mesh::quadFacing(uint16_t a, uint16_t b, uint16_t c, uint16_t d, float nx, float ny,
                      float nz) {
    // The diagonals' cross product, which a collapsed corner (at a pole)
    // does not zero.
    const ModelVertex &p = vertices[a], &q = vertices[b], &r = vertices[c], &s = vertices[d];
    float ex = r.x - p.x, ey = r.y - p.y, ez = r.z - p.z;
    float fx = s.x - q.x, fy = s.y - q.y, fz = s.z - q.z;
    // Positive when the corners run counter-clockwise seen from the side (nx, ny, nz) points to.
    // For the square (0,0), (1,0), (1,1), (0,1) the diagonals (1,1) and (-1,1) give z = 2, so a
    // direction of +z keeps the order. The reversed order still starts at a, so the quad is split
    // along the same diagonal.
    float along = (ey * fz - ez * fy) * nx + (ez * fx - ex * fz) * ny + (ex * fy - ey * fx) * nz;
    if (along >= 0)
        quad(a, b, c, d);
    else
        quad(a, d, c, b);
}

// The same test as in quadFacing, but on two edges from a; a triangle without area gives zero and
// keeps its order.
void Mesh::triangleFacing(uint16_t a, uint16_t b, uint16_t c, float nx, float ny, float nz) {
    const ModelVertex &p = vertices[a], &q = vertices[b], &r = vertices[c];
    float ex = q.x - p.x, ey = q.y - p.y, ez = q.z - p.z;
    float fx = r.x - p.x, fy = r.y - p.y, fz = r.z - p.z;
    float along = (ey * fz - ez * fy) * nx + (ez * fx - ex * fz) * ny + (ex * fy - ey * fx) * nz;
    if (along >= 0)
        triangle(a, b, c);
    else
        triangle(a, c, b);
}

ModelFile::ModelFile() : file_(lib3ds_file_new()) {}

ModelFile::~ModelFile() {
    // This also frees the materials, meshes and nodes handed to the file, so they must not be
    // freed elsewhere.
    lib3ds_file_free(file_);
}

void ModelFile::setAmbient(Colour ambient) {
    file_->ambient[0] = static_cast<float>(ambient.r);
    file_->ambient[1] = static_cast<float>(ambient.g);
    file_->ambient[2] = static_cast<float>(ambient.b);
}

void ModelFile::addMaterial(const Material& source) {
    Lib3dsMaterial* material = lib3ds_material_new();
    copyName(material->name, source.name);
    copyColour(material->ambient, source.ambient);
    copyColour(material->diffuse, source.diffuse);
    copyColour(material->specular, source.specular);
    material->shininess = source.shininess;
    material->shin_strength = 0.5f;
    material->two_sided = source.twoSided;
    material->self_illum = source.selfIlluminated;
    material->self_ilpct = source.selfIlluminated ? 1.0f : 0.0f;
    material->shading = 3;
    if (!source.texture.empty()) {
        copyName(material->texture1_map.name, source.texture);
        material->texture1_map.percent = 1;
        material->texture1_map.scale[0] = material->texture1_map.scale[1] = 1;
    }
    lib3ds_file_insert_material(file_, material);
}

void ModelFile::addObject(const std::string& name, const Mesh& source,
                          const std::string& materialName) {
    Lib3dsMesh* mesh = lib3ds_mesh_new(name.c_str());
    const Lib3dsDword points = static_cast<Lib3dsDword>(source.vertices.size());
    const Lib3dsDword faces = static_cast<Lib3dsDword>(source.indices.size() / 3);
    lib3ds_mesh_new_point_list(mesh, points);
    lib3ds_mesh_new_texel_list(mesh, points);
    lib3ds_mesh_new_face_list(mesh, faces);
    for (Lib3dsDword i = 0; i < points; ++i) {
        // The game reads a file point (x, y, z) as (x, z, -y) and a picture
        // coordinate v as counted upwards from the bottom row.
        const ModelVertex& v = source.vertices[i];
        // Storing (x, -z, y) is undone by that reading: (5, 7, -1) is stored as (5, 1, 7) and
        // comes back as (5, 7, -1).
        mesh->pointL[i].pos[0] = v.x;
        mesh->pointL[i].pos[1] = -v.z;
        mesh->pointL[i].pos[2] = v.y;
        mesh->texelL[i][0] = v.u;
        mesh->texelL[i][1] = 1 - v.v;
    }
    for (Lib3dsDword f = 0; f < faces; ++f) {
        Lib3dsFace& face = mesh->faceL[f];
        copyName(face.material, materialName);
        for (int k = 0; k < 3; ++k)
            face.points[k] = source.indices[f * 3 + k];
        face.flags = LIB3DS_FACE_FLAG_VIS_AB | LIB3DS_FACE_FLAG_VIS_BC | LIB3DS_FACE_FLAG_VIS_AC;
        face.smoothing = 1;
    }
    lib3ds_file_insert_mesh(file_, mesh);

    Lib3dsNode* node = lib3ds_node_new_object();
    // A node finds its mesh by name, so both must carry the same one.
    copyName(node->name, name);
    node->node_id = nextNodeId_++;
    node->parent_id = LIB3DS_NO_PARENT;
    node->data.object.scl[0] = node->data.object.scl[1] = node->data.object.scl[2] = 1;
    // Appended by hand rather than with lib3ds_file_insert_node: the nodes
    // are written in list order, and a program may replace that function.
    Lib3dsNode** last = &file_->nodes;
    // The pointer refers to the link rather than to a node, so an empty list and the end of a
    // longer one are handled alike.
    while (*last)
        last = &(*last)->next;
    *last = node;
}

void ModelFile::save(const std::string& path) const {
    if (!lib3ds_file_save(file_, path.c_str()))
        throw std::runtime_error("cannot write " + path);
}
