#pragma once

#include "device/Device.h"
#include "device/DeviceState.h"
#include "device/gl/GlHeaders.h"
#include "device/gl/GlPixelShader.h"

#include <array>
#include <vector>

class GlTexture;

// The device on OpenGL 2.1 (compatibility profile, fixed function) in the
// window that SDL 1.2 opens with SDL_OPENGL. It keeps the device's
// conventions: row-vector matrices, depth 0..1, culling by the winding seen
// on screen, ARGB colours, texture stages as GL_COMBINE units, pixels for
// pre-transformed vertices. Re-opening the window may cost the GL context;
// textures are then made again from their memory copies and every state is
// given again.
class GlDevice : public Device {
  public:
    static constexpr int kStages = 2;
    static constexpr int kGlLights = 8;

    GlDevice();
    ~GlDevice() override;

    // The back buffer as packed ARGB words, top row first (checks and shots).
    bool readBackBuffer(std::vector<uint32_t>& argb, int& width, int& height);

    WindowModeList windowModes(int bitsPerPixel, std::vector<DisplayMode>& out) override;
    bool setWindowMode(int width, int height, int bitsPerPixel, bool fullScreen) override;
    bool open() override;
    bool isOpen() const override { return open_; }
    int adapterCount() override;
    void adapterModes(int adapter, PixelFormat format, std::vector<DisplayMode>& out) override;
    bool checkDeviceType(int adapter, DeviceType type, PixelFormat displayFormat,
                         PixelFormat backBufferFormat, bool windowed) override;
    bool checkDepthStencilFormat(int adapter, PixelFormat displayFormat,
                                 PixelFormat depthFormat) override;
    bool deviceCaps(int adapter, DeviceType type, DeviceCaps& out) override;
    DeviceResult createDevice(int adapter, DeviceType type, VertexProcessing processing,
                              const PresentParameters& parameters) override;
    bool hasDevice() const override { return hasDevice_; }
    DeviceResult testCooperativeLevel() override;
    DeviceResult reset(const PresentParameters& parameters) override;
    void releaseDevice() override;
    void close() override;
    std::unique_ptr<DeviceSurface> backBuffer() override;
    Viewport viewport() override { return viewport_; }
    void setViewport(const Viewport& viewport) override;
    DeviceResult beginScene() override;
    DeviceResult endScene() override;
    DeviceResult clear(uint32_t clearFlags, uint32_t argb, float z, uint32_t stencil) override;
    DeviceResult present() override;
    void setTransform(TransformType type, const Matrix4& matrix) override;
    Matrix4 transform(TransformType type) const override { return state_.transform(type); }
    void setLight(int index, const Light& light) override;
    void enableLight(int index, bool enable) override;
    void setMaterial(const Material& material) override;
    void setRenderState(RenderState state, uint32_t value) override;
    void setTextureStageState(int stage, TextureStageState state, uint32_t value) override;
    void setSamplerState(int stage, SamplerState state, uint32_t value) override;
    void setTexture(int stage, DeviceTexture* texture) override;
    DeviceTexture* texture(int stage) const override;
    std::unique_ptr<DeviceTexture> createTexture(int width, int height, int levels, uint32_t usage,
                                                 PixelFormat format, Pool pool) override;
    std::unique_ptr<VertexBuffer> createVertexBuffer(int sizeInBytes, uint32_t usage, uint32_t fvf,
                                                     Pool pool) override;
    std::unique_ptr<IndexBuffer> createIndexBuffer(int sizeInBytes, uint32_t usage,
                                                   IndexFormat format, Pool pool) override;
    std::unique_ptr<VertexDeclaration> createVertexDeclaration(const VertexElement* elements,
                                                               int count) override;
    void setFvf(uint32_t fvf) override;
    void setVertexDeclaration(VertexDeclaration* declaration) override;
    void setStreamSource(int stream, VertexBuffer* buffer, int offsetInBytes, int stride) override;
    void setIndices(IndexBuffer* indices) override;
    DeviceResult drawPrimitive(PrimitiveType type, int startVertex, int primitiveCount) override;
    DeviceResult drawIndexedPrimitive(PrimitiveType type, int baseVertex, int minIndex,
                                      int vertexCount, int startIndex, int primitiveCount) override;
    DeviceResult drawPrimitiveUp(PrimitiveType type, int primitiveCount, const void* vertices,
                                 int stride) override;
    DeviceResult drawClipSpace(const ClipVertex* vertices, int vertexCount, const uint16_t* indices,
                               int indexCount) override;
    void setPixelShader(const ShaderProgram* program) override { pixelShader_ = program; }
    bool setRenderTarget(DeviceTexture* target) override;
    DriverTime* driverTime() override { return &driverTime_; }
    uint32_t renderState(RenderState state) const override { return state_.renderState(state); }
    uint32_t textureStageState(int stage, TextureStageState state) const override {
        return state_.textureStageState(stage, state);
    }

    // Used by the textures.
    bool hasContext() const { return window_; }
    // Whether the context offers framebuffer objects (render targets).
    bool framebufferObjectsAvailable() const;
    bool drawable() const { return hasDevice_ && window_; }
    void textureCreated(GlTexture* texture);
    void textureDestroyed(GlTexture* texture);
    void textureBindingChanged() { stagesDirty_ = true; }

  private:
    struct Stream {
        VertexBuffer* buffer = nullptr;
        int offset = 0;
        int stride = 0;
    };
    // Where the vertices of one draw come from.
    struct VertexSource {
        const uint8_t* bytes = nullptr;
        int stride = 0;
        int available = 0; // vertices readable from bytes
    };

    void setDefaultStates();
    // Only GL textures are ever bound: setTexture keeps nothing else.
    GlTexture* boundTexture(int stage) const;
    void applyRenderState(RenderState state);
    // After a new context: textures made again, then every state.
    void restoreContext();
    void applyAllStates();
    // Gives GL every state a draw depends on; pre-transformed vertices draw
    // in pixels without lighting.
    void prepareDraw(bool preTransformed);
    void applyTransforms(bool preTransformed);
    void applyLights();
    void applyMaterial(bool vertexColour);
    void applyStages();
    void applyStage(int stage, bool enabled);
    void applySampler(int stage, GlTexture& texture);
    // Where each input of a declared vertex starts, for one draw.
    struct DeclaredInputs {
        const uint8_t* position = nullptr;
        const uint8_t* normal = nullptr;
        const uint8_t* colour = nullptr;
        const uint8_t* texCoord[kStages] = {};
        const uint8_t* position1 = nullptr; // the second tweening stream
        const uint8_t* normal1 = nullptr;
        int strides[2] = {0, 0};
    };
    bool bindFvfArrays(const VertexSource& source, int firstVertex);
    bool bindDeclarationArrays(int firstVertex, int vertexCount);
    // False when an element leaves its stream or no position is declared.
    bool declaredInputs(int firstVertex, int vertexCount, DeclaredInputs& out) const;
    bool tweening(const DeclaredInputs& inputs) const;
    void bindTweenedPositions(const DeclaredInputs& inputs, int vertexCount);
    // Lighting for the draw's vertices: only untransformed ones are lit, and
    // a vertex colour, when there is one, is the diffuse material.
    void applyVertexLighting(bool lightable, bool vertexColour);
    void unbindArrays();
    bool streamSource(int stream, VertexSource& out) const;
    // Clip-space draws: the depth remap alone, and the pixel shader or the stages.
    void applyClipSpaceTransforms();
    GLuint usePixelShader();
    void applyStencilState(RenderState state);
    DeviceResult drawVertices(PrimitiveType type, const VertexSource& source, int firstVertex,
                              int vertexCount, const void* indices, GLenum indexType,
                              int indexCount);

    bool open_ = false;
    bool window_ = false;
    bool ownsVideo_ = false;
    bool hasDevice_ = false;
    bool inScene_ = false;
    int windowWidth_ = 0, windowHeight_ = 0;
    PresentParameters parameters_;
    Viewport viewport_;

    DeviceState state_{kStages};
    uint32_t fvf_ = 0;
    VertexDeclaration* declaration_ = nullptr;
    std::array<Stream, 2> streams_;
    IndexBuffer* indices_ = nullptr;
    std::vector<GlTexture*> liveTextures_;
    // Blended positions and normals of a tweened draw, kept between draws.
    std::vector<float> tweenScratch_;
    const ShaderProgram* pixelShader_ = nullptr;
    GlPixelShaders pixelShaders_;
    // The one framebuffer object render targets are attached to in turn;
    // 0 until the first, and again in a new context.
    GLuint framebuffer_ = 0;

    bool transformsDirty_ = true;
    bool lightsDirty_ = true;
    bool stagesDirty_ = true;
    DriverTime driverTime_;
    bool lastDrawPreTransformed_ = false;
};
