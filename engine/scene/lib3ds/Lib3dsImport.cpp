/*
 * Converts what lib3ds has read into the engine's own meshes, lights and cameras. The two file
 * functions read the file and hand it to importScene, which walks the nodes for the parts asked
 * for, or to importGuiModel, which takes just the first node's mesh. Both go through copyMesh,
 * which drops unusable faces, swaps the axes and computes normals; they differ in corner order,
 * texture offset and how the normals are turned round. Results are copied out of the lib3ds data,
 * and whatever is left out with a message goes into problems.
 */
#include "engine/scene/lib3ds/Lib3dsImport.h"

#include "engine/scene/lib3ds/Scene3dsReader.h"

#include <lib3ds/camera.h>
#include <lib3ds/light.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>

#include <algorithm>

namespace {

// Geometry buffers index vertices with 16 bits.
constexpr Lib3dsDword kMostPoints = 65535;

// Any index at or above points would reach past the vertex array when linkFaces follows it.
bool pointsExist(const Lib3dsFace& face, Lib3dsDword points) {
    const Lib3dsWord* p = face.points;
    return p[0] < points && p[1] < points && p[2] < points;
}

bool faceIsSound(const Lib3dsFace& face, Lib3dsDword points) {
    const Lib3dsWord* p = face.points;
    // The mesh guard collapses faces it cannot keep onto point 0.
    bool collapsed = p[0] == p[1] && p[1] == p[2];
    return pointsExist(face, points) && !collapsed;
}

// Copies points and the sound faces; corner order maps file corners 0, 1, 2
// to mesh corners cornerOrder[0..2], and v becomes vOffset - v. False when
// the mesh cannot be kept.
bool copyMesh(const Lib3dsMesh& source, MeshData& mesh, const int cornerOrder[3], float vOffset,
              std::vector<std::string>& problems) {
    std::string name = source.name;
    // Checked before anything is allocated, so a refused mesh leaves the target as it was.
    if (source.points > kMostPoints) {
        problems.push_back("3DS object \"" + name + "\": more than 65535 points, left out");
        return false;
    }
    // Counted in a first pass so that allocate gets the exact number of faces. Collapsed faces are
    // dropped without a message: of 10 faces with 2 out of range and 1 collapsed, 7 are sound and
    // the message says 2.
    Lib3dsDword sound = 0, outside = 0;
    for (Lib3dsDword f = 0; f < source.faces; ++f) {
        sound += faceIsSound(source.faceL[f], source.points);
        outside += !pointsExist(source.faceL[f], source.points);
    }
    if (outside > 0)
        problems.push_back("3DS object \"" + name + "\": " + std::to_string(outside) +
                           " faces with a point index out of range were left out");
    mesh.allocate(static_cast<int>(source.points), static_cast<int>(sound));
    for (Lib3dsDword i = 0; i < source.points; ++i) {
        MeshVertex& v = mesh.vertices[i];
        v.position = sceneFromFile(source.pointL[i].pos);
        // A mesh may have fewer texture coordinates than points; the remaining vertices keep their
        // default ones.
        if (i < source.texels)
            v.uv[0] = {source.texelL[i][0], vOffset - source.texelL[i][1]};
    }
    int next = 0;
    for (Lib3dsDword f = 0; f < source.faces; ++f) {
        // The same test as in the counting pass, which is what keeps next within the allocated
        // faces.
        if (!faceIsSound(source.faceL[f], source.points))
            continue;
        MeshFace& face = mesh.faces[next++];
        for (int k = 0; k < 3; ++k)
            face.indices[cornerOrder[k]] = source.faceL[f].points[k];
    }
    // computeNormals follows the corner pointers, so the link has to come first.
    mesh.linkFaces();
    mesh.computeNormals(-1);
    return true;
}

// An object has one material, the one named by the file's first face, even if other faces name
// different ones. With no faces or no such material the object keeps its defaults: untextured,
// unlit and one-sided.
void applyMaterial(Lib3dsFile& file, const Lib3dsMesh& source, ImportedObject& object,
                   std::vector<std::string>& problems) {
    if (source.faces == 0)
        return;
    const char* name = source.faceL[0].material;
    Lib3dsMaterial* material = lib3ds_file_material_by_name(&file, name);
    if (!material) {
        // A face with an empty material name is ordinary and gives no message.
        if (*name)
            problems.push_back("3DS object \"" + object.name + "\": material \"" + name +
                               "\" not found");
        return;
    }
    object.textureName = material->texture1_map.name;
    object.twoSided = material->two_sided != 0;
    // A self-illuminated material is drawn without lighting.
    object.lit = material->self_illum == 0;
    for (int k = 0; k < 3; ++k) {
        object.ambient[k] = material->ambient[k];
        object.diffuse[k] = material->diffuse[k];
        object.specular[k] = material->specular[k];
    }
    // The transparency value is passed on unchanged as the fourth component; specular keeps its
    // default 1 there.
    object.ambient[3] = object.diffuse[3] = material->transparency;
}

void importObject(Lib3dsFile& file, const Lib3dsNode& node, ImportedScene& scene,
                  std::vector<std::string>& problems) {
    Lib3dsMesh* source = lib3ds_file_mesh_by_name(&file, node.name);
    // A node without a mesh of the same name is skipped silently.
    if (!source)
        return;
    auto object = std::make_unique<ImportedObject>();
    object->name = node.name;
    const int fileOrder[3] = {0, 1, 2};
    // Offset 0 just negates v, so 0.25 becomes -0.25, where a GUI model gets 0.75. The two differ
    // by exactly one texture height, which makes no difference when the texture repeats.
    if (!copyMesh(*source, object->mesh, fileOrder, 0, problems))
        return;
    // The axis swap mirrors the mesh: the normals, of the vertices and of
    // the faces alike, come out pointing inward.
    for (MeshVertex& v : object->mesh.vertices)
        v.normal = -v.normal;
    // Vertex and face normals are negated together so that they still agree. They are not
    // recomputed, since computeNormals would give the unturned direction again.
    for (MeshFace& face : object->mesh.faces)
        face.normal = -face.normal;
    applyMaterial(file, *source, *object, problems);
    scene.objects.push_back(std::move(object));
}

// Follows the next links only, so the nodes visited are the given one and the siblings after it,
// in file order. A node whose type was not asked for is passed over, as is a light or camera node
// with no matching entry in the file.
void importNodes(Lib3dsFile& file, const Lib3dsNode* node, int what, ImportedScene& scene,
                 std::vector<std::string>& problems) {
    for (; node; node = node->next) {
        if (node->type == LIB3DS_OBJECT_NODE && (what & SceneParts::Objects)) {
            importObject(file, *node, scene, problems);
        } else if (node->type == LIB3DS_LIGHT_NODE && (what & SceneParts::Lights)) {
            if (Lib3dsLight* light = lib3ds_file_light_by_name(&file, node->name)) {
                SceneLight entry;
                entry.name = node->name;
                entry.position = sceneFromFile(light->position);
                std::copy(light->color, light->color + 3, entry.colour);
                scene.lights.push_back(entry);
            }
        } else if (node->type == LIB3DS_CAMERA_NODE && (what & SceneParts::Cameras)) {
            if (Lib3dsCamera* camera = lib3ds_file_camera_by_name(&file, node->name)) {
                SceneCamera entry;
                entry.name = node->name;
                entry.position = sceneFromFile(camera->position);
                entry.target = sceneFromFile(camera->target);
                entry.roll = camera->roll;
                entry.fieldOfView = camera->fov;
                scene.cameras.push_back(entry);
            }
        }
    }
}

} // namespace

// This is a quarter turn about the x axis, which keeps lengths and angles: the file's up direction
// (0, 0, 1) becomes (0, 1, 0).
Vector3 sceneFromFile(const float point[3]) {
    return {point[0], point[2], -point[1]};
}

ImportedScene importScene(Lib3dsFile& file, int what, std::vector<std::string>& problems) {
    ImportedScene scene;
    // The ambient colour is taken whatever parts are asked for.
    std::copy(file.ambient, file.ambient + 3, scene.ambient);
    importNodes(file, file.nodes, what, scene, problems);
    return scene;
}

bool importGuiModel(Lib3dsFile& file, MeshData& mesh, float& top,
                    std::vector<std::string>& problems) {
    const Lib3dsNode* node = file.nodes;
    // Later nodes are not searched: if the first is a light or camera, there is no model.
    if (!node || node->type != LIB3DS_OBJECT_NODE)
        return false;
    Lib3dsMesh* source = lib3ds_file_mesh_by_name(&file, node->name);
    if (!source)
        return false;
    // Turning the faces keeps them facing the viewer after the axis swap.
    const int turned[3] = {0, 2, 1};
    // Swapping two corners already reverses the normals copyMesh computes, so they are not negated
    // here as importObject does.
    if (!copyMesh(*source, mesh, turned, 1, problems))
        return false;
    if (mesh.vertexCount > 0) {
        // Starting from a real vertex rather than 0 keeps the result right when all z are
        // negative: a highest z of -3 gives a top of -2.5. For a mesh with no vertices top keeps
        // the caller's value.
        float highest = mesh.vertices[0].position.z;
        for (const MeshVertex& v : mesh.vertices)
            highest = std::max(highest, v.position.z);
        top = highest + 0.5f;
    }
    return true;
}

bool importSceneFile(const std::string& path, int what, ImportedScene& scene,
                     std::vector<std::string>& problems) {
    Lib3dsFilePtr file = read3dsFromFile(path, problems);
    if (!file)
        return false;
    // Assigned only after a successful read, so on failure scene is untouched.
    scene = importScene(*file, what, problems);
    return true;
}

GuiModelImport importGuiModelFile(const std::string& path, MeshData& mesh, float& top,
                                  std::vector<std::string>& problems) {
    Lib3dsFilePtr file = read3dsFromFile(path, problems);
    if (!file)
        return GuiModelImport::Unreadable;
    // NoModel also covers a mesh that copyMesh refused for having too many points; problems then
    // says so.
    return importGuiModel(*file, mesh, top, problems) ? GuiModelImport::Imported
                                                      : GuiModelImport::NoModel;
}
