/*
 * Builds a 3DS file in memory, which the import tests save through lib3ds or import directly.
 * Meshes, materials and nodes are linked into one Lib3dsFile, which then owns them and frees them
 * with itself, so the returned pointers serve to change fields before the save or import and must
 * not be freed. Names are copied into lib3ds' fixed-size arrays and have to fit.
 */
#pragma once

#include <lib3ds/file.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>

#include <cstring>
#include <string>
#include <vector>

// Small 3DS files written with lib3ds' own writer.
class Scene3dsFixture {
  public:
    Scene3dsFixture() : file_(lib3ds_file_new()) {}
    ~Scene3dsFixture() { lib3ds_file_free(file_); }
    // A copy would hold the same file_ and free it a second time.
    Scene3dsFixture(const Scene3dsFixture&) = delete;
    Scene3dsFixture& operator=(const Scene3dsFixture&) = delete;

    struct Face {
        int a, b, c;
    };

    // An object node and its mesh; texels are given per point (may be empty).
    Lib3dsMesh* addMesh(const char* name, const std::vector<std::vector<float>>& points,
                        const std::vector<std::vector<float>>& texels,
                        const std::vector<Face>& faces, const char* material = "") {
        Lib3dsMesh* mesh = lib3ds_mesh_new(name);
        lib3ds_mesh_new_point_list(mesh, points.size());
        for (size_t i = 0; i < points.size(); ++i)
            for (int k = 0; k < 3; ++k)
                mesh->pointL[i].pos[k] = points[i][k];
        // Without texels the mesh gets no texel list at all, rather than one of zeros.
        if (!texels.empty()) {
            lib3ds_mesh_new_texel_list(mesh, texels.size());
            for (size_t i = 0; i < texels.size(); ++i)
                for (int k = 0; k < 2; ++k)
                    mesh->texelL[i][k] = texels[i][k];
        }
        lib3ds_mesh_new_face_list(mesh, faces.size());
        for (size_t f = 0; f < faces.size(); ++f) {
            mesh->faceL[f].points[0] = faces[f].a;
            mesh->faceL[f].points[1] = faces[f].b;
            mesh->faceL[f].points[2] = faces[f].c;
            std::strcpy(mesh->faceL[f].material, material);
        }
        lib3ds_file_insert_mesh(file_, mesh);
        // The node carries the mesh's name, which is what ties the two together.
        addNode(lib3ds_node_new_object(), name);
        return mesh;
    }

    Lib3dsMaterial* addMaterial(const char* name, const char* texture) {
        Lib3dsMaterial* material = lib3ds_material_new();
        std::strcpy(material->name, name);
        std::strcpy(material->texture1_map.name, texture);
        lib3ds_file_insert_material(file_, material);
        return material;
    }

    // Appended at the end of the node list, without a parent unless given.
    Lib3dsNode* addNode(Lib3dsNode* node, const char* name, int parent = LIB3DS_NO_PARENT) {
        std::strcpy(node->name, name);
        // Ids count up from 0 in the order of adding, whatever the kind of node, so a test can
        // predict one: the third node gets 2.
        node->node_id = nextNodeId_++;
        node->parent_id = parent;
        // tail points at the link to fill, either the list head or the last node's next, so an
        // empty list needs no case of its own.
        Lib3dsNode** tail = &file_->nodes;
        while (*tail)
            tail = &(*tail)->next;
        *tail = node;
        return node;
    }

    Lib3dsFile* file() { return file_; }
    bool save(const std::string& path) { return lib3ds_file_save(file_, path.c_str()); }

  private:
    Lib3dsFile* file_;
    int nextNodeId_ = 0;
};

// One triangle (0, 0, 0), (1, 0, 0), (0, 1, 0) in file coordinates plus a
// point (1, 2, 3) with texel (0.25, 0.75) that face 1 uses.
inline void addProbeMesh(Scene3dsFixture& fixture, const char* name, const char* material = "") {
    fixture.addMesh(name, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 2, 3}},
                    {{0, 0}, {1, 0}, {0, 1}, {0.25f, 0.75f}}, {{0, 1, 2}, {1, 3, 2}}, material);
}
