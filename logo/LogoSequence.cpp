#include "logo/LogoSequence.h"

#include "engine/Effect.h"
#include "engine/geometry/GeometryDraw.h"
#include "engine/Renderer.h"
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
constexpr int kDiscRim = 32;
constexpr int kBuildFlags = 141; // normals, texture set 0, corner coordinates
constexpr float kPi = 3.14159265f;

// Renderer state switch entries.
constexpr int kDepth = 1, kStage0 = 5, kBlending = 6, kTextureCreation = 7;
constexpr int kOn = 1, kOff = 0, kAlphaBlend = 1, kAdditive = 18, kNoMipmaps = 16;

const char* const kTexturePaths[] = {"data/logo/env.png", "data/logo/env1.png",
                                     "data/logo/env2.png", "data/logo/light.png",
                                     "data/logo/thunder.png"};

float starComponent() {
    return static_cast<float>(std::rand() % 1000 - 500) * 0.006f;
}

Matrix4 scaledAt(float scale, Vector3 at) {
    Matrix4 m;
    m.scale(scale, scale, scale);
    m.translate(at.x, at.y, at.z);
    return m;
}

} // namespace

LogoSequence::LogoSequence(Renderer& renderer) : renderer_(renderer) {
    textures_.fill(-1);
}

LogoSequence::~LogoSequence() {
    teardown();
}

float LogoSequence::frameStep(float milliseconds) {
    return std::min(std::max(milliseconds, 0.0f) * 0.05f, 10.0f) / 2;
}

void LogoSequence::setup() {
    fade_ = kStartFade;
    skip_ = false;
    setCameraReference(0, -1, 0);
    renderer_.focal = static_cast<float>(renderer_.screenWidth() * 768 / 1024);

    tubes_ = buildTubeMesh(buildStrokes(kLogoOutline, kLogoOutlineSize), kTubeSides, kTubeRadius);
    buildDisc();
    stars_.resize(kStars);
    for (Vector3& star : stars_) {
        star.z = starComponent();
        star.y = starComponent();
        star.x = starComponent();
    }
    buildTubeBuffers();

    renderer_.nearPlane = 0.1f;
    renderer_.farPlane = 5.0f;
    renderer_.setState(kTextureCreation, kNoMipmaps);
    for (int i = 0; i < TextureCount; ++i)
        textures_[static_cast<size_t>(i)] = loadTextureFile(renderer_, kTexturePaths[i]);

    t_ = 1;
    angle_ = kStartAngle;
    rays_ = std::make_unique<GeometryBuffer>(kBuildFlags, &renderer_);
    buildShadowEdges(*rays_, tubes_);
    loadEffect(*rays_, kLogoRaysScript);
    random_.fill();
    strip_ = LogoBolts::stripMesh();
}

void LogoSequence::buildDisc() {
    disc_ = std::make_unique<GeometryBuffer>(GeometryFlags::Colour, &renderer_);
    if (!disc_->create(kDiscRim + 1, 3 * kDiscRim))
        return;
    if (disc_->lockVertices()) {
        disc_->setPosition(0, 0, 0, 0);
        for (int k = 0; k < kDiscRim; ++k) {
            float a = k * 2 * kPi / kDiscRim;
            disc_->setPosition(k + 1, std::cos(a), std::sin(a), 0);
            disc_->setColourAlpha(k + 1, 0, 0, 0, 0);
        }
        disc_->unlockVertices();
    }
    if (disc_->lockIndices()) {
        for (int k = 0; k < kDiscRim; ++k)
            disc_->setFace(k, (k + 1) % kDiscRim + 1, 0, k + 1);
        disc_->unlockIndices();
    }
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

void LogoSequence::teardown() {
    rays_.reset();
    tubes_.release();
    disc_.reset();
    for (auto& sub : subMeshes_)
        sub.reset();
    for (auto& buffer : tubeBuffers_)
        buffer.reset();
    TextureManager* manager = TextureManager::of(renderer_);
    for (int& slot : textures_) {
        if (manager && slot >= 0)
            manager->releaseTexture(slot);
        slot = -1;
    }
    strip_.release();
    stars_.clear();
}

bool LogoSequence::frame(float milliseconds, bool keyReleased) {
    float s = frameStep(milliseconds);
    Matrix4 spin;
    spin.rotateEuler(0, angle_, 0);
    bolts_.update(s, tubes_, spin, random_);
    skip_ = skip_ || keyReleased;
    if (angle_ > 0) {
        angle_ = std::max(angle_ - 5 * s, 0.0f);
        t_ = std::max(angle_ / kStartAngle, 0.0f);
        eyeZ_ = 3 * t_ - 3.1f;
        if (!skip_) {
            pendingStep_ = s;
            draw();
            return false;
        }
    }
    bool wasOver = fade_ <= 0;
    fade_ = std::max(fade_ - 4 * s, 0.0f);
    if (wasOver)
        return true;
    pendingStep_ = s;
    draw();
    return false;
}

void LogoSequence::bindTexture(int slot) {
    if (TextureManager* manager = TextureManager::of(renderer_))
        manager->bindTexture(slot);
}

void LogoSequence::drawDisc(const Matrix4& world, float r, float g, float b, float a) {
    if (!disc_ || !disc_->lockVertices())
        return;
    disc_->setColourAlpha(0, r, g, b, a);
    disc_->unlockVertices();
    renderer_.setWorld(world);
    drawGeometry(renderer_, *disc_);
}

void LogoSequence::draw() {
    if (!renderer_.beginFrame())
        return;
    float s = pendingStep_;
    renderer_.setState(kDepth, kOn);
    renderer_.clear();
    Matrix4 view;
    view.lookAlong(Vector3(0, 0, eyeZ_), Vector3(0, 0, -eyeZ_), 0);
    renderer_.setProjection();
    renderer_.setView(view);

    // The far glow behind everything.
    renderer_.setState(kDepth, kOff);
    renderer_.setState(kBlending, kAlphaBlend);
    renderer_.setState(kBlending, kAdditive);
    renderer_.setState(kStage0, 0);
    drawDisc(scaledAt(3 * t_, Vector3(0, 0, 25)), t_, t_, t_, t_);
    renderer_.setState(kBlending, kOff);
    renderer_.setState(kDepth, kOn);

    drawStars(s);

    Matrix4 spin;
    spin.rotateEuler(0, angle_, 0);
    drawTubes(spin);
    drawBolts();
    drawRays(spin);

    // The near glow over the logo.
    renderer_.setState(kDepth, kOff);
    renderer_.setState(kBlending, kAdditive);
    renderer_.setState(kStage0, 0);
    drawDisc(scaledAt(5 * t_, Vector3(0, 0, 0.5f)), t_, t_, t_, t_ / 2);
    renderer_.setState(kBlending, kOff);
    renderer_.setState(kDepth, kOff);
    renderer_.setState(kBlending, kAlphaBlend);

    if (angle_ <= 0 || skip_) {
        renderer_.setState(kStage0, 0);
        renderer_.setState(kBlending, kAlphaBlend);
        renderer_.drawSpriteRGBA(0, 0, static_cast<float>(renderer_.screenWidth()),
                                 static_cast<float>(renderer_.screenHeight()), 0, 0, 1, 1, 0, 0, 0,
                                 1 - fade_ / kStartFade);
    }
    renderer_.setState(kDepth, kOn);
    renderer_.endFrame();
    renderer_.present();
}

void LogoSequence::drawStars(float s) {
    renderer_.setState(kDepth, kOff);
    renderer_.setState(kBlending, kAdditive);
    renderer_.setState(kStage0, 0);
    for (Vector3& star : stars_) {
        star.z -= 0.1f * s;
        if (star.z < -3)
            star.z += 6;
        float b = star.z < 0 ? 1 : std::max(0.0f, 1 - star.z / 3);
        drawDisc(scaledAt(0.02f, star), 0.8f * b, 0.9f * b, b, b);
    }
    renderer_.setState(kBlending, kOff);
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

void LogoSequence::drawBolts() {
    renderer_.setState(kDepth, kOff);
    Vector3 points[LogoBolts::kPathPoints];
    for (const LogoBolt& bolt : bolts_.bolts()) {
        bindTexture(textures_[Thunder]);
        renderer_.setState(kBlending, kAdditive);
        renderer_.setWorld(Matrix4{});
        LogoBolts::path(bolt, random_, points);
        LogoBolts::shapeStrip(bolt, points, strip_);
        for (const MeshFace& face : strip_.faces)
            drawFace(renderer_, face);
        drawDisc(scaledAt(1, bolt.start), t_, t_, t_, t_);
        drawDisc(scaledAt(1, bolt.end), t_, t_, t_, t_);
    }
    renderer_.setState(kDepth, kOn);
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
    setScalarParam(*rays_, "longueur", 3 * t_);
    drawGeometry(renderer_, *rays_);
    renderer_.setState(kDepth, kOff);
}
