/*
 * Plays the intro frame by frame: angle_ falls from 720 to 0 while the tubes spin, then fade_
 * falls from 256 to 0 under a darkening overlay. The share of the spin still to go, t_, sets the
 * eye's distance and the strength of the glows and rays, so these lights die away as the spin
 * ends. setup builds the meshes, buffers and textures that drawing reads and comes before the
 * first frame; teardown lets them go and also runs from the destructor. A frame advances the bolts
 * and counters first and draws from them afterwards.
 */
#include "logo/LogoSequence.h"

#include "engine/DataPath.h"
#include "engine/Effect.h"
#include "engine/Renderer.h"
#include "engine/StateSwitch.h"
#include "engine/geometry/GeometryDraw.h"
#include "engine/texture/TextureFile.h"
#include "engine/texture/TextureManager.h"
#include "logo/LogoOutline.h"
#include "logo/LogoScripts.h"
#include "logo/LogoTubes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kTubeSides = 8;
constexpr float kTubeRadius = 0.05f;
constexpr int kBuildFlags = 141; // normals, texture set 0, corner coordinates

using namespace StateCategory;
using namespace StateSetting;

// In the order of the LogoTexture enum: setup loads by index, and drawTubes adds the material
// number to Env, so the three environment maps must stay first and in material order.
const char* const kTexturePaths[] = {"logo/env.png", "logo/env1.png", "logo/env2.png",
                                     "logo/light.png", "logo/thunder.png"};

// rand() % 1000 - 500 runs from -500 to 499, so a component lies between -3 and 2.994, the same
// depth range that drawStars keeps by wrapping.
float starComponent() {
    return static_cast<float>(std::rand() % 1000 - 500) * 0.006f;
}

} // namespace

LogoSequence::LogoSequence(Renderer& renderer) : renderer_(renderer) {
    // -1 marks a slot with nothing loaded; the array's own zeros would look like slot 0 to
    // teardown.
    textures_.fill(-1);
}

LogoSequence::~LogoSequence() {
    teardown();
}

// A frame of 20 ms gives a step of 0.5. From 200 ms on the step stays at 5, so a long stall cannot
// jump far ahead, and a negative time counts as 0.
float LogoSequence::frameStep(float milliseconds) {
    return std::min(std::max(milliseconds, 0.0f) * 0.05f, 10.0f) / 2;
}

void LogoSequence::setup() {
    fade_ = kStartFade;
    // Keeps the focal length at three quarters of the width in whole numbers: 1024 gives 768 and
    // 1920 gives 1440.
    renderer_.focal = static_cast<float>(renderer_.screenWidth() * 768 / 1024);

    tubes_ = buildTubeMesh(buildStrokes(kLogoOutline, kLogoOutlineSize), kTubeSides, kTubeRadius);
    glow_ = std::make_unique<LogoDiscs>(renderer_, 1);
    stars_ = std::make_unique<LogoDiscs>(renderer_, kStars);
    // Two discs for each bolt, one at either end, so 30 at most.
    boltGlows_ = std::make_unique<LogoDiscs>(renderer_, 2 * LogoBolts::kMostBolts);
    starPositions_.resize(kStars);
    for (Vector3& star : starPositions_) {
        star.z = starComponent();
        star.y = starComponent();
        star.x = starComponent();
    }
    buildTubeBuffers();

    renderer_.nearPlane = 0.1f;
    renderer_.farPlane = 5.0f;
    renderer_.setState(TextureCreation, MipmapOff);
    for (int i = 0; i < TextureCount; ++i)
        textures_[static_cast<size_t>(i)] = loadTextureFile(renderer_, dataPath(kTexturePaths[i]));

    t_ = 1;
    angle_ = kStartAngle;
    rays_ = std::make_unique<GeometryBuffer>(kBuildFlags, &renderer_);
    // Reads tubes_, so the tube mesh has to be built before this.
    buildShadowEdges(*rays_, tubes_);
    loadEffect(*rays_, kLogoRaysScript);
    // While raysTarget_ is empty, drawSoftLights draws straight to the screen, so a texture that
    // could not be created costs speed and not the lights.
    if (raysAtHalfSize)
        raysTarget_ = renderer_.device().createTexture(
            renderer_.screenWidth() / 2, renderer_.screenHeight() / 2, 1, Usage::RenderTarget,
            PixelFormat::A8R8G8B8, Pool::Default);
    random_.fill();
    boltStrips_ = std::make_unique<LogoBoltStrips>(renderer_);
}

void LogoSequence::buildTubeBuffers() {
    for (int material = 0; material < 3; ++material) {
        auto& sub = subMeshes_[static_cast<size_t>(material)];
        sub = tubes_.extractMaterial(material);
        auto& buffer = tubeBuffers_[static_cast<size_t>(material)];
        buffer = std::make_unique<GeometryBuffer>(kBuildFlags, &renderer_);
        if (sub && sub->faceCount > 0 && buildFromMesh(*buffer, *sub))
            loadEffect(*buffer, kLogoTubeScript);
    }
}

// May run twice, once by hand and once from the destructor: each released slot goes back to -1, so
// no texture is released a second time.
void LogoSequence::teardown() {
    rays_.reset();
    raysTarget_.reset();
    tubes_.release();
    glow_.reset();
    stars_.reset();
    boltGlows_.reset();
    for (auto& sub : subMeshes_)
        sub.reset();
    for (auto& buffer : tubeBuffers_)
        buffer.reset();
    TextureManager* manager = renderer_.textures();
    for (int& slot : textures_) {
        if (manager && slot >= 0)
            manager->releaseTexture(slot);
        slot = -1;
    }
    boltStrips_.reset();
    starPositions_.clear();
}

// With frames of 20 ms the step is 0.5: the angle loses 2.5 degrees a frame and reaches 0 after
// 288 frames, then the fade loses 2 a frame and reaches 0 after 128 more.
bool LogoSequence::frame(float milliseconds, bool skipRequested) {
    // A player who skips wants the menus now, not the rest of a fade.
    if (skipRequested)
        return true;
    float s = frameStep(milliseconds);
    Matrix4 spin;
    spin.rotateEuler(0, angle_, 0);
    bolts_.update(s, tubes_, spin, random_);
    if (angle_ > 0) {
        angle_ = std::max(angle_ - 5 * s, 0.0f);
        t_ = std::max(angle_ / kStartAngle, 0.0f);
        // The eye moves from z = -0.1 at the start of the spin (t_ = 1) to z = -3.1 at its end (t_
        // = 0).
        eyeZ_ = 3 * t_ - 3.1f;
        pendingStep_ = s;
        draw();
        return false;
    }
    // Read before fade_ is lowered, so the frame on which the fade reaches 0 is still drawn, fully
    // black; the next one returns true without drawing.
    bool wasOver = fade_ <= 0;
    fade_ = std::max(fade_ - 4 * s, 0.0f);
    if (wasOver)
        return true;
    pendingStep_ = s;
    draw();
    return false;
}

void LogoSequence::bindTexture(int slot) {
    if (TextureManager* manager = renderer_.textures())
        manager->bindTexture(slot);
}

// The one-disc buffer is filled and drawn at once, so the far and the near glow can share it
// within a frame.
void LogoSequence::drawGlow(float scale, Vector3 at, float r, float g, float b, float a) {
    if (!glow_ || !glow_->begin())
        return;
    glow_->add(scale, at, r, g, b, a);
    glow_->draw();
}

void LogoSequence::draw() {
    if (!renderer_.beginFrame())
        return;
    float s = pendingStep_;
    renderer_.setState(Depth, On);
    renderer_.clear();
    Matrix4 view;
    // eyeZ_ stays negative, so -eyeZ_ points the view along +z.
    view.lookAlong(Vector3(0, 0, eyeZ_), Vector3(0, 0, -eyeZ_), 0, kDefaultCameraReference);
    renderer_.setProjection();
    renderer_.setView(view);

    // The far glow behind everything.
    renderer_.setState(Depth, Off);
    renderer_.setState(Blending, BlendAlpha);
    renderer_.setState(Blending, BlendAdditive);
    renderer_.setState(Stage0, Stage0Untextured);
    drawGlow(3 * t_, Vector3(0, 0, 25), t_, t_, t_, t_);
    renderer_.setState(Blending, Off);
    renderer_.setState(Depth, On);

    drawStars(s);

    Matrix4 spin;
    spin.rotateEuler(0, angle_, 0);
    drawTubes(spin);
    drawBoltStrips();
    drawSoftLights(spin);
    renderer_.setState(Depth, Off);
    renderer_.setState(Blending, BlendAlpha);

    // Black over the whole picture, its alpha rising as fade_ falls: 256 gives 0, 64 gives 0.75
    // and 0 gives 1.
    if (angle_ <= 0) {
        renderer_.setState(Stage0, Stage0Untextured);
        renderer_.setState(Blending, BlendAlpha);
        renderer_.drawSpriteRGBA(0, 0, static_cast<float>(renderer_.screenWidth()),
                                 static_cast<float>(renderer_.screenHeight()), 0, 0, 1, 1, 0, 0, 0,
                                 1 - fade_ / kStartFade);
    }
    renderer_.setState(Depth, On);
    renderer_.endFrame();
    renderer_.present();
}

void LogoSequence::drawStars(float s) {
    renderer_.setState(Depth, Off);
    renderer_.setState(Blending, BlendAdditive);
    renderer_.setState(Stage0, Stage0Untextured);
    bool drawing = stars_ && stars_->begin();
    // A star short of the near plane is clipped whole, its disc being flat
    // across the view; leaving it out saves its 32 triangles.
    const float nearest = eyeZ_ + kStarClipShare * renderer_.nearPlane;
    // The stars drift even when the buffer cannot be written, so their movement does not depend on
    // drawing.
    for (Vector3& star : starPositions_) {
        star.z -= 0.1f * s;
        // A step is at most 5, so a star moves at most 0.5 a frame and adding 6 once always brings
        // it back into range.
        if (star.z < -3)
            star.z += 6;
        // Full brightness in front of z = 0, then falling with depth: 0.5 at z = 1.5 and 0 at z =
        // 3, so a star wrapped to the back reappears dark instead of popping in.
        float b = star.z < 0 ? 1 : std::max(0.0f, 1 - star.z / 3);
        if (drawing && star.z >= nearest)
            stars_->add(0.02f, star, 0.8f * b, 0.9f * b, b, b);
    }
    if (drawing)
        stars_->draw();
    renderer_.setState(Blending, Off);
}

void LogoSequence::drawTubes(const Matrix4& spin) {
    renderer_.setWorld(spin);
    const int order[3] = {1, 2, 0};
    for (int material : order) {
        GeometryBuffer* buffer = tubeBuffers_[static_cast<size_t>(material)].get();
        if (!buffer)
            continue;
        setWorldParam(*buffer, "WORLD");
        setViewProjParam(*buffer, "VIEWPROJ");
        setTextureParam(*buffer, "tex", textures_[static_cast<size_t>(Env + material)]);
        setVectorParam(*buffer, "alpha", 1, 1, 1);
        setVectorParam(*buffer, "color", 1, 1, 1);
        drawGeometry(renderer_, *buffer);
    }
}

void LogoSequence::drawBoltStrips() {
    renderer_.setState(Depth, Off);
    const std::vector<LogoBolt>& bolts = bolts_.bolts();
    if (!bolts.empty() && boltStrips_ && boltGlows_) {
        bindTexture(textures_[Thunder]);
        renderer_.setState(Blending, BlendAdditive);
        boltStrips_->draw(bolts, random_);
    }
    renderer_.setState(Depth, On);
}

// The glows at the bolts' ends, in the states the strips are drawn in.
void LogoSequence::drawBoltGlows() {
    const std::vector<LogoBolt>& bolts = bolts_.bolts();
    if (bolts.empty() || !boltStrips_ || !boltGlows_ || !boltGlows_->begin())
        return;
    renderer_.setState(Depth, Off);
    bindTexture(textures_[Thunder]);
    renderer_.setState(Blending, BlendAdditive);
    for (const LogoBolt& bolt : bolts) {
        // The discs are drawn with the world identity, so the ends go in as they are, already
        // turned by the spin given to update.
        boltGlows_->add(1, bolt.start, t_, t_, t_, t_);
        boltGlows_->add(1, bolt.end, t_, t_, t_, t_);
    }
    boltGlows_->draw();
}

void LogoSequence::drawNearGlow() {
    renderer_.setState(Depth, Off);
    renderer_.setState(Blending, BlendAdditive);
    renderer_.setState(Stage0, Stage0Untextured);
    drawGlow(5 * t_, Vector3(0, 0, 0.5f), t_, t_, t_, t_ / 2);
    renderer_.setState(Blending, Off);
}

void LogoSequence::drawRays(const Matrix4& spin) {
    if (!rays_)
        return;
    renderer_.setWorld(spin);
    setWorldParam(*rays_, "WORLD");
    setViewProjParam(*rays_, "VIEWPROJ");
    setTextureParam(*rays_, "tex", textures_[Light]);
    setVectorParam(*rays_, "Light", 0, 0, 25);
    setScalarParam(*rays_, "Decal", 0.2f);
    // The rays shorten with the spin, from 3 at its start to nothing at its end.
    setScalarParam(*rays_, "longueur", 3 * t_);
    drawGeometry(renderer_, *rays_);
}

void LogoSequence::drawSoftLights(const Matrix4& spin) {
    // Additive light does not depend on the order of drawing, so the soft
    // lights can all go after the tubes and the bolts' strips.
    Device& device = renderer_.device();
    // Needs both the texture and a device that accepts it as target; otherwise the same three
    // draws go to the screen.
    const bool toTarget = raysTarget_ && device.setRenderTarget(raysTarget_.get());
    // Opaque black: additive blending keeps the alpha at 1, so the target
    // adds its colour alone.
    if (toTarget)
        device.clear(ClearFlags::Target, 0xFF000000u, 1, 0);
    drawBoltGlows();
    drawRays(spin);
    drawNearGlow();
    if (toTarget) {
        // The screen must be the target again before the texture is read, both to receive the sum
        // and because a texture cannot be read while it is drawn into.
        device.setRenderTarget(nullptr);
        addRaysTarget();
    }
    renderer_.setState(Depth, Off);
}

// Over the whole screen, filtered: the target's rows run bottom up.
void LogoSequence::addRaysTarget() {
    renderer_.setState(Depth, Off);
    renderer_.setState(Stage0, Stage0Textured);
    renderer_.bindStageTexture(0, Renderer::kNoTexture, raysTarget_.get(), true, false);
    renderer_.setState(Blending, BlendAdditive);
    renderer_.drawSpriteRGBA(0, 0, static_cast<float>(renderer_.screenWidth()),
                             static_cast<float>(renderer_.screenHeight()), 0, 1, 1, 0, 1, 1, 1, 1);
    renderer_.setState(Blending, Off);
    // Unbound here, since the next frame draws into this texture again and it must not still be
    // bound for reading.
    renderer_.bindStageTexture(0, Renderer::kNoTexture, nullptr, true, false);
}
