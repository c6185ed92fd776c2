#pragma once

#include "device/Device.h"
#include "engine/RenderOptions.h"
#include "engine/math/Matrix4.h"

#include <array>
#include <memory>

class GeometryBuffer;
class Renderer;
class TextureManager;

// Engine objects that hold device resources (texture manager, geometry
// buffer registry, effects) follow the device's life through these calls.
class RendererClient {
  public:
    virtual ~RendererClient() = default;
    // First device creation, before the device exists: start from nothing.
    virtual void deviceCreating(Renderer&) {}
    // Reset protocol, in this order around the device reset.
    virtual void effectsLost() {}
    virtual void releaseDefaultPool() {} // only with hardware vertex processing
    virtual void restoreDefaultPool() {} // only with hardware vertex processing
    virtual void effectsReset() {}
    // Shutdown: release everything made on the device.
    virtual void deviceReleasing() {}
};

// One light slot as the renderer remembers it, to set it again after a reset.
struct LightSlot {
    Vector3 position;  // point light
    Vector3 direction; // directional light, normalised
    float r = 0, g = 0, b = 0;
    float attenuation = 0;
    float range = 0;
    bool directional = false;
    bool inUse = false;
};

// Pre-transformed sprite vertex: pixels with y down.
struct SpriteVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
constexpr uint32_t kSpriteFvf = Fvf::XyzRhw | Fvf::Diffuse | Fvf::Tex1;

// The one renderer: owns the device's life (mode choice, creation, lost
// device recovery), the frame protocol, transforms, lights, sprites, the
// render options and the state switch. Every draw goes through it.
class Renderer {
  public:
    static constexpr int kLightSlots = 1024;
    static constexpr int kNoTexture = -555;
    static constexpr int kMaxClients = 8;

    explicit Renderer(Device& device);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Device life. colorMode 1 is 16-bit, anything else 32-bit. False when
    // no device could be made; a later call starts over.
    bool createDevice(int width, int height, int colorMode);
    // Releases the client resources, the own resources and the device.
    void release();
    // Clients must outlive the renderer or be removed first.
    void addClient(RendererClient* client);
    void removeClient(RendererClient* client);
    // The texture manager made on this renderer attaches itself here;
    // nullptr when there is none.
    void attachTextures(TextureManager* textures) { textures_ = textures; }
    TextureManager* textures() const { return textures_; }

    // Frame: beginFrame, clear, drawing, endFrame, present. beginFrame is
    // false while the device cannot draw (it may have been reset meanwhile).
    bool beginFrame();
    void clear();
    void endFrame();
    void present();

    // Transforms
    void setProjection();
    void setProjectionMatrix(const Matrix4& projection);
    void setWorld(const Matrix4& world);
    // The device gets the view with its y column negated.
    void setView(const Matrix4& view);
    void setAmbient(float r, float g, float b);
    void setPointLight(int slot, float x, float y, float z, float r, float g, float b,
                       float attenuation, float range);
    void setDirectionalLight(int slot, float dx, float dy, float dz, float r, float g, float b);
    void enableLight(int slot);
    void disableLight(int slot);
    // A world point on the ray under the pixel, through the current view
    // and projection.
    Vector3 unproject(float x, float y) const;

    // Screen quads in pixels, drawn at once with the current states.
    void drawSprite(float x, float y, float width, float height, float uA, float vA, float uB,
                    float vB, float r, float g, float b);
    void drawSpriteRGBA(float x, float y, float width, float height, float uA, float vA, float uB,
                        float vB, float r, float g, float b, float a);

    // Binds a texture to stage 0 or 1 with its addressing and mip filter;
    // nullptr unbinds the stage. slot is remembered as the current texture.
    void bindStageTexture(int stage, int slot, DeviceTexture* texture, bool clamp, bool mipmaps);
    int currentTexture(int stage) const { return currentTexture_[stage & 1]; }

    // The state switch: one entry of the engine's state table, named in
    // engine/StateSwitch.h. 1 when the category knows the value, else 0.
    int setState(int category, int value);

    // Options and capabilities
    RenderOptions options;
    int option(const char* name) const { return options.get(name); }
    void setOption(const char* name, int value) { options.set(name, value); }
    bool multiTexture() const { return multiTexture_; }
    bool dot3() const { return dot3_; }
    bool pixelShader14() const { return pixelShader14_; }
    bool hardwareVertexProcessing() const { return hardwareVertexProcessing_; }

    // Projection parameters, overwritten by callers before setProjection.
    float aspectFactor = 1.0f;
    float focal = 768.0f;
    float nearPlane = 0.1f;
    float farPlane = 3000.0f;
    // Windowed instead of full screen (tools and tests).
    bool fullScreen = true;

    Device& device() { return device_; }
    bool created() const { return adapter_ >= 0; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    PixelFormat backBufferFormat() const { return presentParameters_.backBufferFormat; }
    PixelFormat depthFormat() const { return presentParameters_.autoDepthStencilFormat; }
    const PresentParameters& presentParameters() const { return presentParameters_; }
    const Matrix4& world() const { return world_; }
    const Matrix4& view() const { return view_; }
    const Matrix4& projection() const { return projection_; }
    const Matrix4& viewportMatrix() const { return viewportMatrix_; }
    const LightSlot& lightSlot(int slot) const { return lights_[static_cast<size_t>(slot)]; }
    bool lightEnabled(int slot) const { return lightEnabled_[static_cast<size_t>(slot)]; }
    float ambientR() const { return ambient_[0]; }
    float ambientG() const { return ambient_[1]; }
    float ambientB() const { return ambient_[2]; }
    bool specular() const { return specular_; }
    // Stage 0 operation of the geometry draws (modulate, or add).
    TextureOp stage0Operation() const { return stage0Operation_; }
    DeviceTexture* blackTexture() const { return blackTexture_.get(); }
    // Four vertices of position, colour and uv; four of position and colour.
    VertexBuffer* texturedQuadBuffer() const { return texturedQuad_.get(); }
    VertexBuffer* colouredQuadBuffer() const { return colouredQuad_.get(); }
    // The buffer the planar shadow is written into each time.
    GeometryBuffer* dynamicBuffer() const { return dynamicBuffer_.get(); }

  private:
    void chooseAdapter(bool sixteenBits);
    void choosePresentParameters(int width, int height, bool sixteenBits);
    bool firstCreation();
    void probeCapabilities();
    void createOwnResources();
    void releaseForReset(bool logLines);
    void restoreAfterReset(bool logLines);
    void setLightOnDevice(int slot);
    void buildViewportMatrix();
    int setDepthState(int value);
    int setCullingState(int value);
    int setStage0State(int value);
    int setBlendingState(int value);
    int setTextureCreationState(int value);
    int setLightingState(int value);
    int setSpecularState(int value);
    int setHardwareVpState(int value);
    template <class Call> void forEachClient(Call call);

    Device& device_;
    int adapter_ = -1;
    PresentParameters presentParameters_;
    int screenWidth_ = 1024, screenHeight_ = 768;
    bool stencilAvailable_ = false;
    bool multiTexture_ = false, dot3_ = false, pixelShader14_ = false;
    bool hardwareVertexProcessing_ = false;
    std::unique_ptr<DeviceSurface> backBuffer_;
    std::array<LightSlot, kLightSlots> lights_;
    std::array<bool, kLightSlots> lightEnabled_{};
    int currentTexture_[2] = {kNoTexture, kNoTexture};
    std::unique_ptr<VertexBuffer> texturedQuad_, colouredQuad_;
    std::unique_ptr<DeviceTexture> blackTexture_;
    std::unique_ptr<GeometryBuffer> dynamicBuffer_;
    Matrix4 world_, view_, projection_, viewportMatrix_;
    float ambient_[3] = {0, 0, 0};
    bool specular_ = false;
    TextureOp stage0Operation_ = TextureOp::Modulate;
    SpriteVertex sprite_[4] = {};
    std::array<RendererClient*, kMaxClients> clients_{};
    TextureManager* textures_ = nullptr;
};

// A world point on the ray under pixel (x, y) of a width x height screen
// seen through this projection and the view as the device holds it.
Vector3 unprojectThrough(const Matrix4& projection, const Matrix4& view, int width, int height,
                         float x, float y);

// The first renderer whose device was created: how engine objects made later
// reach the device. nullptr before.
Renderer* firstRenderer();

// The size a mode list offers for a requested one: the exact size when
// listed, else the last listed mode not wider than asked that is wider or
// taller than the best so far; the requested size when nothing fits.
void chooseModeSize(const std::vector<DisplayMode>& modes, int width, int height, int& chosenWidth,
                    int& chosenHeight);
