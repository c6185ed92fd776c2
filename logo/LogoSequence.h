#pragma once

#include "engine/geometry/GeometryBuffer.h"
#include "engine/scene/MeshData.h"
#include "logo/LogoBoltStrips.h"
#include "logo/LogoBolts.h"
#include "logo/LogoDiscs.h"

#include <array>
#include <memory>
#include <vector>

class Renderer;

// The intro: tubes spelling the game's name spin two turns while the camera
// pulls back, rays stream from them, bolts jump, stars drift and two glows
// flash, then the picture fades to black. A skip ends it at once.
class LogoSequence {
  public:
    static constexpr int kStars = 1500;
    static constexpr float kStartAngle = 720;
    static constexpr float kStartFade = 256;
    // Stars nearer the eye than this share of the near plane's distance are
    // left out: the camera looks along +z.
    static constexpr float kStarClipShare = 0.9f;

    // The soft lights (the bolts' glows, the rays, the near glow) drawn at
    // half the screen's width and height and added to the frame, where the
    // device can draw into a texture; read at setup.
    bool raysAtHalfSize = true;

    explicit LogoSequence(Renderer& renderer);
    ~LogoSequence();
    LogoSequence(const LogoSequence&) = delete;
    LogoSequence& operator=(const LogoSequence&) = delete;

    void setup();
    // One frame after `milliseconds`; true once the fade has ended, or at
    // once when the player asked to skip (a key or a click since the last
    // frame). Draws while the device can.
    bool frame(float milliseconds, bool skipRequested);
    void teardown();

    // The frame step of that many milliseconds: ms / 40, at most 5.
    static float frameStep(float milliseconds);

    float angle() const { return angle_; }
    float fadeCounter() const { return fade_; }
    float eyeZ() const { return eyeZ_; }
    const LogoBolts& bolts() const { return bolts_; }
    const MeshData& tubes() const { return tubes_; }
    GeometryBuffer* tubeBuffer(int material) const {
        return tubeBuffers_[static_cast<size_t>(material)].get();
    }
    GeometryBuffer* rayBuffer() const { return rays_.get(); }
    // The texture the rays are drawn into; nullptr while they go straight
    // to the screen.
    DeviceTexture* raysTarget() const { return raysTarget_.get(); }
    const LogoDiscs* starDiscs() const { return stars_.get(); }
    const LogoDiscs* boltGlows() const { return boltGlows_.get(); }
    const LogoBoltStrips* boltStrips() const { return boltStrips_.get(); }
    const std::vector<Vector3>& stars() const { return starPositions_; }

  private:
    enum LogoTexture { Env, Env1, Env2, Light, Thunder, TextureCount };

    void buildTubeBuffers();
    void draw();
    void drawGlow(float scale, Vector3 at, float r, float g, float b, float a);
    void drawStars(float s);
    void drawTubes(const Matrix4& spin);
    void drawBoltStrips();
    void drawBoltGlows();
    void drawRays(const Matrix4& spin);
    void drawNearGlow();
    // The bolts' glows, the rays and the near glow: soft light added to the
    // frame, drawn at half size where the device can draw into a texture.
    void drawSoftLights(const Matrix4& spin);
    void addRaysTarget();
    void bindTexture(int slot);

    Renderer& renderer_;
    MeshData tubes_;
    std::array<std::unique_ptr<MeshData>, 3> subMeshes_;
    std::array<std::unique_ptr<GeometryBuffer>, 3> tubeBuffers_;
    std::unique_ptr<GeometryBuffer> rays_;
    std::unique_ptr<DeviceTexture> raysTarget_;
    // The glow disc, once for each glow, and in batches for the stars and
    // the bolts' ends.
    std::unique_ptr<LogoDiscs> glow_;
    std::unique_ptr<LogoDiscs> stars_;
    std::unique_ptr<LogoDiscs> boltGlows_;
    std::unique_ptr<LogoBoltStrips> boltStrips_;
    LogoRandomTable random_;
    LogoBolts bolts_;
    std::vector<Vector3> starPositions_;
    std::array<int, TextureCount> textures_{};
    float angle_ = kStartAngle;
    float t_ = 1;
    float eyeZ_ = -0.1f;
    float fade_ = kStartFade;
    float pendingStep_ = 0; // the step of the frame being drawn
};
