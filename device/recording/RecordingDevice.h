#pragma once

#include "device/Device.h"
#include "device/DeviceState.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <set>
#include <vector>

// Every Device operation, as the recording names it.
enum class DeviceCall {
    WindowModes,
    SetWindowMode, // width, height, bits per pixel, full screen
    Open,
    AdapterCount,
    AdapterModes,            // adapter, format
    CheckDeviceType,         // adapter, type, display format, back-buffer format, windowed
    CheckDepthStencilFormat, // adapter, display format, depth format
    DeviceCaps,              // adapter, type
    CreateDevice,            // adapter, type, vertex processing
    TestCooperativeLevel,
    Reset,
    ReleaseDevice,
    Close,
    BackBuffer,        // surface id
    ReleaseBackBuffer, // surface id
    Viewport,
    SetViewport, // x, y, width, height
    BeginScene,
    EndScene,
    Clear, // flags, colour, z * 1000, stencil
    Present,
    SetTransform,             // type (the matrix: transform())
    SetLight,                 // index, type (the record: light())
    EnableLight,              // index, enable
    SetMaterial,              // (the record: material())
    SetRenderState,           // state, value
    SetTextureStageState,     // stage, state, value
    SetSamplerState,          // stage, state, value
    SetTexture,               // stage, texture id or 0
    CreateTexture,            // id, width, height, levels, format, pool
    CreateVertexBuffer,       // id, size, usage, fvf, pool
    CreateIndexBuffer,        // id, size, usage, format, pool
    CreateVertexDeclaration,  // id, element count
    ReleaseTexture,           // id
    ReleaseVertexBuffer,      // id
    ReleaseIndexBuffer,       // id
    ReleaseVertexDeclaration, // id
    LockTexture,              // id, level
    UnlockTexture,            // id, level
    LockVertexBuffer,         // id, offset, size, flags
    UnlockVertexBuffer,       // id
    LockIndexBuffer,          // id, offset, size, flags
    UnlockIndexBuffer,        // id
    SetFvf,                   // fvf
    SetVertexDeclaration,     // id or 0
    SetStreamSource,          // stream, buffer id or 0, offset, stride
    SetIndices,               // buffer id or 0
    DrawPrimitive,            // type, start vertex, count
    DrawIndexedPrimitive,     // type, base vertex, min index, vertex count, start index, count
    DrawPrimitiveUp,          // type, count, stride (the vertices: lastUpVertices())
    DrawClipSpace,            // vertex count, index count (the data: lastClipVertices())
    SetPixelShader,           // program serial or 0
    SetRenderTarget,          // texture id or 0 (the back buffer)
};

// One recorded call: the operation and up to six integer arguments (enums
// as their values, resource ids, counts), unused ones 0.
struct RecordedCall {
    DeviceCall call;
    std::array<int64_t, 6> args{};

    bool operator==(const RecordedCall& other) const {
        return call == other.call && args == other.args;
    }
};

RecordedCall recorded(DeviceCall call, int64_t a = 0, int64_t b = 0, int64_t c = 0, int64_t d = 0,
                      int64_t e = 0, int64_t f = 0);
// Readable output in test failures.
void PrintTo(const RecordedCall& call, std::ostream* out);

// A device without graphics that records each call with its arguments and
// mirrors the state it was given, so protocols can be checked exactly. Its
// answers (capabilities, modes, results, refusals) are set up by the test.
class RecordingDevice : public Device {
  public:
    // What the simulated system offers and how it fails.
    struct Setup {
        WindowModeList windowModeList = WindowModeList::Listed;
        std::vector<DisplayMode> windowSizes{{800, 600, 0, PixelFormat::Unknown},
                                             {1024, 768, 0, PixelFormat::Unknown},
                                             {1280, 1024, 0, PixelFormat::Unknown}};
        bool refuseWindowMode = false;
        bool refuseOpen = false;
        int adapters = 1;
        std::vector<DisplayMode> adapterSizes{{800, 600, 60, PixelFormat::X8R8G8B8},
                                              {1024, 768, 60, PixelFormat::X8R8G8B8},
                                              {1280, 1024, 60, PixelFormat::X8R8G8B8}};
        std::set<PixelFormat> refusedDisplayFormats;
        std::set<PixelFormat> refusedDepthFormats;
        std::set<PixelFormat> refusedTextureFormats;
        std::set<DeviceType> refusedDeviceTypes;
        std::set<int> refusedAdapters; // checkDeviceType fails on them
        DeviceCaps caps;
        bool refuseResources = false;
        // No render targets: such textures are refused, and so is drawing
        // into one.
        bool refuseRenderTargets = false;
        // Answer of testCooperativeLevel; a successful reset sets it to Ok.
        DeviceResult cooperativeLevel = DeviceResult::Ok;
        // Answer of reset. Ok still fails with InvalidCall while default-pool
        // resources are alive, as a real device does.
        DeviceResult resetResult = DeviceResult::Ok;
        Viewport viewport{0, 0, 1024, 768, 0, 1};
    };

    RecordingDevice();
    ~RecordingDevice() override;

    Setup setup;

    // The record
    const std::vector<RecordedCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    int count(DeviceCall call) const;
    // Calls of one kind in order.
    std::vector<RecordedCall> callsOf(DeviceCall call) const;
    // The state mirror
    uint32_t renderState(RenderState state) const override { return state_.renderState(state); }
    uint32_t textureStageState(int stage, TextureStageState state) const override {
        return state_.textureStageState(stage, state);
    }
    uint32_t samplerState(int stage, SamplerState state) const {
        return state_.samplerState(stage, state);
    }
    const Light& light(int index) const { return state_.light(index); }
    bool lightEnabled(int index) const { return state_.lightEnabled(index); }
    const Material& material() const { return state_.material(); }
    uint32_t currentFvf() const { return fvf_; }
    // Bytes of the last drawPrimitiveUp.
    const std::vector<uint8_t>& lastUpVertices() const { return lastUpVertices_; }
    const PresentParameters& presentParameters() const { return presentParameters_; }
    VertexProcessing vertexProcessing() const { return processing_; }
    // Resources created and not yet destroyed.
    int liveResources() const { return liveResources_; }
    int liveDefaultPoolResources() const { return liveDefaultPool_; }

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
    Viewport viewport() override;
    void setViewport(const Viewport& viewport) override;
    DeviceResult beginScene() override;
    DeviceResult endScene() override;
    DeviceResult clear(uint32_t clearFlags, uint32_t argb, float z, uint32_t stencil) override;
    DeviceResult present() override;
    void setTransform(TransformType type, const Matrix4& matrix) override;
    Matrix4 transform(TransformType type) const override;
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
    void setPixelShader(const ShaderProgram* program) override;
    bool setRenderTarget(DeviceTexture* target) override;
    // The vertices and indices of the last drawClipSpace, and the textures
    // bound at that draw.
    const std::vector<ClipVertex>& lastClipVertices() const { return lastClipVertices_; }
    const std::vector<uint16_t>& lastClipIndices() const { return lastClipIndices_; }
    const ShaderProgram* pixelShader() const { return pixelShader_; }

    // Used by the recorded resources.
    void record(DeviceCall call, int64_t a = 0, int64_t b = 0, int64_t c = 0, int64_t d = 0,
                int64_t e = 0, int64_t f = 0);
    void resourceDestroyed(DeviceCall call, int id, Pool pool);

    static constexpr int kStages = DeviceState::kMaxStages;

  private:
    int newResource(Pool pool);
    // Calls that need a usable device fail (and are recorded) without one.
    bool usable() const { return hasDevice_ && setup.cooperativeLevel == DeviceResult::Ok; }

    std::vector<RecordedCall> calls_;
    bool open_ = false;
    bool hasDevice_ = false;
    bool inScene_ = false;
    VertexProcessing processing_ = VertexProcessing::Software;
    PresentParameters presentParameters_;
    DeviceState state_{kStages};
    uint32_t fvf_ = 0;
    std::vector<uint8_t> lastUpVertices_;
    std::vector<ClipVertex> lastClipVertices_;
    std::vector<uint16_t> lastClipIndices_;
    const ShaderProgram* pixelShader_ = nullptr;
    int nextId_ = 1;
    int liveResources_ = 0;
    int liveDefaultPool_ = 0;
};
