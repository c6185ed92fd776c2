/*
 * Turns an imported 3DS file into drawable objects and draws them. load fills the objects, lights
 * and cameras and fetches textures; finish then builds the geometry buffers, and until it has run
 * the draw calls skip the objects. Drawing sets the scene's world matrix once, then texture,
 * culling and lighting state for each object. The renderer is borrowed and may be null, in which
 * case nothing is loaded as texture or drawn.
 */
#include "engine/scene/Scene.h"

#include "engine/EngineLog.h"
#include "engine/Renderer.h"
#include "engine/StateSwitch.h"
#include "engine/geometry/GeometryDraw.h"
#include "engine/texture/TextureFile.h"
#include "engine/texture/TextureManager.h"

#include <algorithm>
#include <map>

namespace {

// Texture set 0 copied from the vertices, colour; or colour alone.
constexpr int kTexturedFlags = 135;
constexpr int kUntexturedFlags = 3;

void logProblems(const std::vector<std::string>& problems) {
    for (const std::string& problem : problems)
        engineLog(problem.c_str());
}

} // namespace

Scene::Scene(Renderer* renderer) : renderer_(renderer ? renderer : firstRenderer()) {}

int Scene::load(const std::string& directory, const std::string& file,
                const std::string& textureDirectory, int what) {
    // Emptied before reading, so a failed load leaves no objects from the previous file.
    release();
    path = directory + file;
    std::vector<std::string> problems;
    ImportedScene imported;
    if (!importSceneFile(path, what, imported, problems)) {
        logProblems(problems);
        return 0;
    }
    std::copy(imported.ambient, imported.ambient + 3, ambient);
    lights = std::move(imported.lights);
    cameras = std::move(imported.cameras);
    // Lives for this load only: a file named by several objects is loaded once here, but a later
    // load asks for it again.
    std::map<std::string, int> loadedTextures;
    for (auto& source : imported.objects) {
        auto object = std::make_unique<SceneObject>();
        object->name = source->name;
        // Moving the vertex array keeps its elements where they are, so the faces' corner pointers
        // stay valid without linkFaces.
        object->mesh = std::move(source->mesh);
        object->lit = source->lit;
        object->twoSided = source->twoSided;
        std::copy(source->ambient, source->ambient + 4, object->ambient);
        std::copy(source->diffuse, source->diffuse + 4, object->diffuse);
        std::copy(source->specular, source->specular + 4, object->specular);
        if (!source->textureName.empty())
            loadTexture(*object, textureDirectory + source->textureName, loadedTextures);
        objects.push_back(std::move(object));
    }
    // Problems can be reported on success too, for parts that were left out; the result is still
    // 1.
    logProblems(problems);
    return 1;
}

// Objects naming one texture file share its slot and so its material
// record, which the last of them sets.
void Scene::loadTexture(SceneObject& object, const std::string& file,
                        std::map<std::string, int>& loaded) {
    // Without a texture manager the slot stays -1, and finish and drawOne treat the object as
    // untextured.
    TextureManager* textures = renderer_ ? renderer_->textures() : nullptr;
    if (!textures)
        return;
    auto known = loaded.find(file);
    // The slot returned is remembered whatever it is, so each file is tried once per load.
    object.textureSlot =
        known != loaded.end() ? known->second : loaded[file] = loadTextureFile(*renderer_, file);
    TextureMaterial* material = textures->materialOf(object.textureSlot);
    const float* a = object.ambient;
    const float* d = object.diffuse;
    setMaterialAmbient(material, a[0], a[1], a[2], a[3]);
    setMaterialDiffuse(material, d[0], d[1], d[2], d[3]);
    const float* s = object.specular;
    setMaterialSpecular(material, s[0], s[1], s[2], s[3]);
}

// Reads textureSlot, lit and vertexAlpha at this moment, so changes to them must come before this
// call to affect the buffer's layout. Calling it again replaces the buffers with new ones built
// from the current meshes.
void Scene::finish() {
    for (auto& object : objects) {
        int flags = object->textureSlot >= 0 ? kTexturedFlags : kUntexturedFlags;
        if (object->lit)
            flags |= GeometryFlags::Normals;
        if (object->vertexAlpha)
            flags |= GeometryFlags::ColourAlpha;
        object->buffer = std::make_unique<GeometryBuffer>(flags, renderer_);
        buildFromMesh(*object->buffer, object->mesh);
    }
}

void Scene::draw() {
    if (!renderer_)
        return;
    renderer_->setWorld(world);
    for (auto& object : objects)
        drawOne(*object);
}

void Scene::drawObject(int index) {
    SceneObject* one = object(index);
    if (!renderer_ || !one)
        return;
    renderer_->setWorld(world);
    drawOne(*one);
}

// Expects the world matrix to be set and renderer_ to be non-null; draw and drawObject see to
// both.
void Scene::drawOne(SceneObject& object) {
    if (!object.buffer)
        return;
    Renderer& renderer = *renderer_;
    TextureManager* textures = renderer.textures();
    if (object.textureSlot < 0 || !textures) {
        // Both branches set the stage state, because the object drawn before may have left the
        // other one.
        renderer.setState(StateCategory::Stage0, StateSetting::Stage0Untextured);
    } else {
        renderer.setState(StateCategory::Stage0, StateSetting::Stage0Textured);
        textures->bindTexture(object.textureSlot);
    }
    renderer.setState(StateCategory::Culling,
                      object.twoSided ? StateSetting::CullNone : StateSetting::CullClockwise);
    renderer.setState(StateCategory::Lighting, object.lit ? StateSetting::On : StateSetting::Off);
    drawGeometry(renderer, *object.buffer);
}

SceneObject* Scene::object(int index) {
    return index >= 0 && index < objectCount() ? objects[static_cast<size_t>(index)].get()
                                               : nullptr;
}

// The world matrix, path and renderer are kept. Buffers go with their objects, so pointers
// obtained from object() are no longer valid.
void Scene::release() {
    objects.clear();
    lights.clear();
    cameras.clear();
    std::fill(ambient, ambient + 3, 0.0f);
}
