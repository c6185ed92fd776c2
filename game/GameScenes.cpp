#include "game/GameScenes.h"

#include "engine/Renderer.h"
#include "engine/StateSwitch.h"
#include "engine/texture/TextureManager.h"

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

    background.load(directory, "background.3ds", directory, SceneParts::Objects);
    if (SceneObject* sky = background.object(0)) {
        sky->lit = false;
        sky->vertexAlpha = true;
        for (MeshVertex& v : sky->mesh.vertices) {
            v.colour[0] = v.colour[1] = v.colour[2] = 1;
            v.colour[3] = kSkyLayerAlpha;
        }
    }
    background.finish();

    dice.load(directory, "dice.3ds", directory, SceneParts::Objects);
    dice.finish();
    if (MeshData* die = dieMesh())
        die->flags |= MeshData::kDrivenByBody;
}

void GameScenes::release() {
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
    background.world.scale(0.9f, 0.9f, 0.9f);
    background.draw();
    renderer_.setState(StateCategory::Blending, StateSetting::Off);
    renderer_.setState(StateCategory::Specular, StateSetting::Off);
    renderer_.setState(StateCategory::Depth, StateSetting::Off);
}

void GameScenes::drawBackgroundBehind(float clockMs, const Matrix4& projection,
                                      const Matrix4& view) {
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
    drawBackground(clockMs);
    renderer_.setProjectionMatrix(sceneProjection);
    renderer_.setView(sceneView);
    // As the lit table left it for what follows.
    renderer_.setState(StateCategory::Lighting, StateSetting::On);
}
