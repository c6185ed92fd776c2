#include "game/GameScenes.h"

#include "engine/Renderer.h"
#include "engine/StateSwitch.h"
#include "engine/texture/TextureManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace {

constexpr float kFacetMargin = 1; // degrees

} // namespace

void preferFullTextures(Renderer& renderer) {
    // The manager falls back to 16 bits where the device refuses 32; the
    // largest size is the device's own, set when it was created.
    renderer.setOption("Texture : 32bits", 1);
}

void GameScenes::load(const std::string& directory) {
    preferFullTextures(renderer_);
    decor.load(directory, "decor.3ds", directory, SceneParts::Objects);
    // The wooden rim shines; the felt's own material keeps it matte.
    if (SceneObject* rim = decor.object(kRim))
        if (TextureManager* textures = renderer_.textures())
            setMaterialPower(textures->materialOf(rim->textureSlot), 100);
    decor.finish();
    const SceneObject* table = decor.object(kTable);
    tableTop = table ? wholeTableTop(table->mesh) : std::nullopt;

    background.load(directory, "background.3ds", directory, SceneParts::Objects);
    if (SceneObject* sky = background.object(0)) {
        sky->lit = false;
        sky->vertexAlpha = true;
        for (MeshVertex& v : sky->mesh.vertices) {
            v.colour[0] = v.colour[1] = v.colour[2] = 1;
            v.colour[3] = kSkyLayerAlpha;
        }
    }
    sortSkyFaces();
    background.finish();

    dice.load(directory, "dice.3ds", directory, SceneParts::Objects);
    dice.finish();
    if (MeshData* die = dieMesh())
        die->flags |= MeshData::kDrivenByBody;
}

void GameScenes::sortSkyFaces() {
    skyFaceTops_.clear();
    SceneObject* sky = background.object(0);
    if (!sky || background.objectCount() != 1 || sky->mesh.vertices.empty())
        return;
    MeshData& mesh = sky->mesh;
    std::vector<float> elevation(mesh.vertices.size());
    float nearest = FLT_MAX;
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vector3& p = mesh.vertices[i].position;
        const float distance = p.length();
        nearest = std::min(nearest, distance);
        // The game stands the mesh's z axis upright.
        elevation[i] = distance > 0
                           ? std::asin(std::clamp(p.z / distance, -1.0f, 1.0f)) * kRadiansToDegrees
                           : 90;
    }
    std::vector<std::pair<float, MeshFace>> faces;
    for (const MeshFace& face : mesh.faces) {
        float top = -90;
        for (int index : face.indices) {
            if (index < 0 || index >= int(elevation.size()))
                return;
            top = std::max(top, elevation[static_cast<size_t>(index)]);
        }
        faces.emplace_back(top, face);
    }
    std::stable_sort(faces.begin(), faces.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t f = 0; f < faces.size(); ++f) {
        mesh.faces[f] = faces[f].second;
        skyFaceTops_.push_back(faces[f].first);
    }
    skyNearestRadius_ = nearest * kSecondSkyLayerScale;
}

void GameScenes::release() {
    tableTop.reset();
    decor.release();
    background.release();
    dice.release();
}

MeshData* GameScenes::dieMesh() {
    SceneObject* die = dice.object(0);
    return die ? &die->mesh : nullptr;
}

void GameScenes::drawBackground(float clockMs) {
    // The first layer hides what lies behind it; the second, smaller and
    // slower, shows the first through it.
    background.world.identity();
    background.world.rotateAxis(1, 0, 0, -90);
    background.world.rotateAxis(0, 1, 0, clockMs * 0.5f);
    background.draw();
    renderer_.setState(StateCategory::Blending, StateSetting::BlendAlpha);
    background.world.identity();
    background.world.rotateAxis(1, 0, 0, -90);
    background.world.rotateAxis(0, 1, 0, clockMs * 0.25f);
    background.world.scale(kSecondSkyLayerScale, kSecondSkyLayerScale, kSecondSkyLayerScale);
    background.draw();
    renderer_.setState(StateCategory::Blending, StateSetting::Off);
    renderer_.setState(StateCategory::Specular, StateSetting::Off);
    renderer_.setState(StateCategory::Depth, StateSetting::Off);
}

void GameScenes::drawBackgroundBehind(float clockMs, const Matrix4& projection, const Matrix4& view,
                                      float lowestElevation) {
    const Matrix4 sceneProjection = renderer_.projection();
    const Matrix4 sceneView = renderer_.view();
    // Clip depth equal to w: every sky pixel lies at depth 1, where only
    // the cleared buffer lets it pass.
    Matrix4 atFarPlane = projection;
    for (auto& row : atFarPlane.m)
        row[2] = row[3];
    renderer_.setProjectionMatrix(atFarPlane);
    renderer_.setView(view);
    renderer_.setState(StateCategory::Depth, StateSetting::On);
    renderer_.setState(StateCategory::Depth, StateSetting::DepthLessEqual);
    SceneObject* sky = background.object(0);
    GeometryBuffer* buffer = sky ? sky->buffer.get() : nullptr;
    const int allIndices = buffer ? buffer->drawIndexCount : 0;
    if (buffer && allIndices == 3 * int(skyFaceTops_.size()) && skyNearestRadius_ > 0) {
        // Seen from an eye off the dome's centre, a direction's elevation
        // differs from the dome's own by at most the angle the offset spans;
        // a degree more for the flat faces between the corners.
        Matrix4 viewInverse;
        viewInverse.inverseOf(view);
        const float offCentre = transformPoint({0, 0, 0}, viewInverse).length() / skyNearestRadius_;
        const float lowest = lowestElevation -
                             std::asin(std::min(1.0f, offCentre)) * kRadiansToDegrees -
                             kFacetMargin;
        const auto firstHidden =
            std::partition_point(skyFaceTops_.begin(), skyFaceTops_.end(),
                                 [lowest](float top) { return top >= lowest; });
        buffer->drawIndexCount = 3 * int(firstHidden - skyFaceTops_.begin());
    }
    drawBackground(clockMs);
    if (buffer)
        buffer->drawIndexCount = allIndices;
    renderer_.setProjectionMatrix(sceneProjection);
    renderer_.setView(sceneView);
    // As the lit table left it for what follows.
    renderer_.setState(StateCategory::Lighting, StateSetting::On);
}
