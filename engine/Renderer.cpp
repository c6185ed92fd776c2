/*
 * Carries a device from mode choice through creation, loss and reset to release, and runs the
 * frame calls in between. createDevice takes one of two paths, told apart by adapter_: below zero
 * it opens and creates the device, otherwise it resets the one it has. beginFrame recovers a lost
 * device through the same releaseForReset and restoreAfterReset pair, reusing the presentation
 * parameters createDevice stored. Registered clients are called at these points so they can drop
 * and remake what they hold on the device.
 */
#include "engine/Renderer.h"

#include "engine/EngineLog.h"
#include "engine/geometry/GeometryBuffer.h"
#include "engine/geometry/GeometryDraw.h"

#include <algorithm>
#include <cstring>

namespace {
// Set by a createDevice that succeeds while this is null, and cleared only by that renderer's
// destructor, so it survives release().
Renderer* firstCreated = nullptr;

// Values 1 to 3 count the vertical blanks to wait for; 0, larger values and kMissing all mean no
// waiting.
PresentInterval intervalFor(int synchro) {
    switch (synchro) {
    case 1:
        return PresentInterval::One;
    case 2:
        return PresentInterval::Two;
    case 3:
        return PresentInterval::Three;
    default:
        return PresentInterval::Immediate;
    }
}

// Null for a result without a text of its own; beginFrame then logs just the "ERROR" line.
const char* resetFailureText(DeviceResult result) {
    switch (result) {
    case DeviceResult::DriverInternalError:
        return "drvier error";
    case DeviceResult::InvalidCall:
        return "invalid call";
    case DeviceResult::OutOfVideoMemory:
        return "memory";
    case DeviceResult::DeviceLost:
        return "lost";
    default:
        return nullptr;
    }
}

void logIf(bool on, const char* line) {
    if (on)
        engineLog(line);
}
} // namespace

Renderer* firstRenderer() {
    return firstCreated;
}

void chooseModeSize(const std::vector<DisplayMode>& modes, int width, int height, int& chosenWidth,
                    int& chosenHeight) {
    int bestWidth = 0, bestHeight = 0;
    for (const DisplayMode& mode : modes) {
        if (mode.width == width && mode.height == height) {
            chosenWidth = width;
            chosenHeight = height;
            return;
        }
        // Asked for 1000 x 700 with 640 x 480, 800 x 600 and 1024 x 768 listed, this takes 640 x
        // 480, replaces it with 800 x 600 and passes over 1024 as too wide.
        if (mode.width <= width && (mode.width > bestWidth || mode.height > bestHeight)) {
            bestWidth = mode.width;
            bestHeight = mode.height;
        }
    }
    // No list, or nothing small enough: ask for the size itself.
    chosenWidth = bestWidth > 0 ? bestWidth : width;
    chosenHeight = bestWidth > 0 ? bestHeight : height;
}

// The options are filled before a device exists, so callers can change them ahead of createDevice,
// which reads some of them.
Renderer::Renderer(Device& device) : device_(device) {
    registerDefaultOptions(options);
}

Renderer::~Renderer() {
    release();
    if (firstCreated == this)
        firstCreated = nullptr;
}

// Adding a client twice keeps one entry, so it gets each call once. The first empty slot is used,
// so after a removal a newcomer may be called before older clients. With all kMaxClients slots
// taken, the client is not added.
void Renderer::addClient(RendererClient* client) {
    if (std::find(clients_.begin(), clients_.end(), client) != clients_.end())
        return;
    auto empty = std::find(clients_.begin(), clients_.end(), nullptr);
    if (empty != clients_.end())
        *empty = client;
}

// Empties the slot without moving the others, so a client that removes itself inside a callback
// does not upset the loop in forEachClient.
void Renderer::removeClient(RendererClient* client) {
    std::replace(clients_.begin(), clients_.end(), client, static_cast<RendererClient*>(nullptr));
}

template <class Call> void Renderer::forEachClient(Call call) {
    for (RendererClient* client : clients_)
        if (client)
            call(*client);
}

// The window size and the back buffer size are chosen separately, from the window's mode list and
// the adapter's, so the two can differ.
bool Renderer::createDevice(int width, int height, int colorMode) {
    bool sixteenBits = colorMode == 1;
    // A window takes any size; only a full screen is held to the listed modes.
    std::vector<DisplayMode> modes;
    if (!fullScreen || device_.windowModes(sixteenBits ? 16 : 24, modes) != WindowModeList::Listed)
        modes.clear();
    chooseModeSize(modes, width, height, screenWidth_, screenHeight_);
    if (!device_.setWindowMode(screenWidth_, screenHeight_, sixteenBits ? 16 : 24, fullScreen))
        return false;

    // Saved now because chooseAdapter makes adapter_ non-negative further down.
    bool first = adapter_ < 0;
    if (first && !device_.open())
        return false;
    device_.adapterModes(0, PixelFormat::X8R8G8B8, modes);
    if (!fullScreen)
        modes.clear();
    int backWidth = 0, backHeight = 0;
    chooseModeSize(modes, width, height, backWidth, backHeight);
    // Must come before choosePresentParameters, whose format checks ask about adapter_. A reset
    // keeps the adapter chosen at first creation.
    if (first)
        chooseAdapter(sixteenBits);
    choosePresentParameters(backWidth, backHeight, sixteenBits);

    if (first) {
        if (!firstCreation())
            return false;
    } else {
        // Release has to come first: Direct3D refuses a reset while default-pool resources or the
        // back buffer are still referenced. Passing false keeps the steps out of the log, unlike a
        // recovery in beginFrame.
        releaseForReset(false);
        device_.reset(presentParameters_);
        restoreAfterReset(false);
    }

    backBuffer_ = device_.backBuffer();
    // Creation and reset both leave the device at its default states, so these are set on either
    // path.
    device_.setRenderState(RenderState::Lighting, 0);
    for (int stage = 0; stage < 2; ++stage) {
        device_.setSamplerState(stage, SamplerState::MagFilter, stateValue(TextureFilter::Linear));
        device_.setSamplerState(stage, SamplerState::MinFilter, stateValue(TextureFilter::Linear));
        device_.setSamplerState(stage, SamplerState::MipFilter, stateValue(TextureFilter::None));
    }
    device_.setRenderState(RenderState::ZFunc, stateValue(CompareFunc::LessEqual));
    buildViewportMatrix();
    if (!firstCreated)
        firstCreated = this;
    return true;
}

// Adapter 0 is the answer for a single adapter, which is not checked, and when none accepts the
// format. Otherwise the first match wins: if 0 refuses and 1 accepts, adapter_ becomes 1. In
// 16-bit mode either of the two formats is enough.
void Renderer::chooseAdapter(bool sixteenBits) {
    adapter_ = 0;
    int count = device_.adapterCount();
    if (count < 2)
        return;
    for (int adapter = 0; adapter < count; ++adapter) {
        bool accepted =
            sixteenBits
                ? device_.checkDeviceType(adapter, DeviceType::Hardware, PixelFormat::R5G6B5,
                                          PixelFormat::R5G6B5, false) ||
                      device_.checkDeviceType(adapter, DeviceType::Hardware, PixelFormat::X1R5G5B5,
                                              PixelFormat::X1R5G5B5, false)
                : device_.checkDeviceType(adapter, DeviceType::Hardware, PixelFormat::X8R8G8B8,
                                          PixelFormat::X8R8G8B8, false);
        if (accepted) {
            adapter_ = adapter;
            return;
        }
    }
}

// Fills the member that device creation and later resets both use, so a recovery comes back with
// the same size and formats. "Synchro VBL" is read only here, so changing it takes effect at the
// next createDevice.
void Renderer::choosePresentParameters(int width, int height, bool sixteenBits) {
    PixelFormat backFormat = PixelFormat::X8R8G8B8;
    PixelFormat depthFormat;
    if (sixteenBits) {
        backFormat = device_.checkDeviceType(adapter_, DeviceType::Hardware, PixelFormat::R5G6B5,
                                             PixelFormat::R5G6B5, false)
                         ? PixelFormat::R5G6B5
                         : PixelFormat::X1R5G5B5;
        bool withStencil = stencilAvailable_ && device_.checkDepthStencilFormat(
                                                    adapter_, backFormat, PixelFormat::D15S1);
        depthFormat = withStencil ? PixelFormat::D15S1 : PixelFormat::D16;
        stencilAvailable_ = withStencil;
    } else {
        bool withStencil = stencilAvailable_ && device_.checkDepthStencilFormat(
                                                    adapter_, backFormat, PixelFormat::D24S8);
        stencilAvailable_ = withStencil;
        if (withStencil)
            depthFormat = PixelFormat::D24S8;
        else if (device_.checkDepthStencilFormat(adapter_, backFormat, PixelFormat::D32))
            depthFormat = PixelFormat::D32;
        else
            depthFormat = PixelFormat::D24X8;
    }
    PresentParameters& p = presentParameters_;
    p = PresentParameters{};
    p.backBufferWidth = width;
    p.backBufferHeight = height;
    p.backBufferFormat = backFormat;
    p.backBufferCount = 1;
    p.multiSampleCount = 0;
    // In Direct3D 9 the copy swap effect allows just one back buffer and keeps its contents after
    // a present.
    p.swapEffect = SwapEffect::Copy;
    p.windowed = !fullScreen;
    p.enableAutoDepthStencil = true;
    p.autoDepthStencilFormat = depthFormat;
    p.lockableBackBuffer = true;
    p.refreshRate = 0;
    p.presentationInterval = intervalFor(options.get("Synchro VBL"));
}

// Clients are called first, while no device exists. Capabilities are read next because they decide
// between hardware and software vertex processing. If the hardware device cannot be made, the
// reference device is tried with software processing.
bool Renderer::firstCreation() {
    forEachClient([this](RendererClient& client) { client.deviceCreating(*this); });
    probeCapabilities();
    VertexProcessing processing =
        hardwareVertexProcessing_ ? VertexProcessing::Hardware : VertexProcessing::Software;
    if (device_.createDevice(adapter_, DeviceType::Hardware, processing, presentParameters_) !=
        DeviceResult::Ok) {
        // releaseForReset and restoreAfterReset test this flag to decide whether clients have
        // default-pool resources to handle, so it must match the device really made.
        hardwareVertexProcessing_ = false;
        options.set("Hardware VP", 0);
        if (device_.createDevice(adapter_, DeviceType::Reference, VertexProcessing::Software,
                                 presentParameters_) != DeviceResult::Ok) {
            // Not created: the next call starts over as a first creation.
            adapter_ = -1;
            return false;
        }
    }
    createOwnResources();
    lightEnabled_.fill(false);
    return true;
}

// Writes the adapter's limits over the option defaults, so earlier values of "Texture : max width"
// or "Pixel Shaders 2.0" are lost. "Hardware VP : enabling" is an input instead: set to 0 before
// the first creation, it forces software vertex processing.
void Renderer::probeCapabilities() {
    DeviceCaps caps;
    device_.deviceCaps(adapter_, DeviceType::Hardware, caps);
    options.set("Texture : max width", caps.maxTextureWidth);
    options.set("Pixel Shaders 2.0", caps.pixelShaderVersion >= shaderVersion(2, 0) ? 1 : 0);
    multiTexture_ = caps.maxSimultaneousTextures > 1;
    dot3_ = caps.textureOpDotProduct3;
    pixelShader14_ = caps.pixelShaderVersion >= shaderVersion(1, 4);
    hardwareVertexProcessing_ =
        options.get("Hardware VP : enabling") != 0 && (caps.vertexShaderVersion >> 8) >= 2;
    options.set("Hardware VP", hardwareVertexProcessing_ ? 1 : 0);
    options.set("Hardware MipMap", caps.mipMapLodBias ? 1 : 0);
}

// The quads and the texture live in the managed pool, which Direct3D brings back after a reset by
// itself, so releaseForReset leaves them alone.
void Renderer::createOwnResources() {
    texturedQuad_ = device_.createVertexBuffer(4 * fvfStride(Fvf::Xyz | Fvf::Diffuse | Fvf::Tex1),
                                               Usage::WriteOnly,
                                               Fvf::Xyz | Fvf::Diffuse | Fvf::Tex1, Pool::Managed);
    colouredQuad_ =
        device_.createVertexBuffer(4 * fvfStride(Fvf::Xyz | Fvf::Diffuse), Usage::WriteOnly,
                                   Fvf::Xyz | Fvf::Diffuse, Pool::Managed);
    // Each of the three formats has 16 bits per pixel, and the fill below counts on it: 16 * 2 =
    // 32 bytes per row.
    for (PixelFormat format : {PixelFormat::R5G6B5, PixelFormat::X1R5G5B5, PixelFormat::A4R4G4B4}) {
        blackTexture_ = device_.createTexture(16, 16, 1, Usage::None, format, Pool::Managed);
        if (blackTexture_)
            break;
    }
    LockedRect rect;
    if (blackTexture_ && blackTexture_->lock(0, rect)) {
        // Rows lie pitch bytes apart, which may be more than the 32 in use, so each is cleared on
        // its own.
        for (int row = 0; row < 16; ++row)
            std::memset(static_cast<uint8_t*>(rect.bits) + row * rect.pitch, 0, 16 * 2);
        blackTexture_->unlock(0);
    }
    dynamicBuffer_ = std::make_unique<GeometryBuffer>(kPlanarShadowFlags, this);
    dynamicBuffer_->create(kPlanarShadowCapacity, kPlanarShadowCapacity);
}

// Clients and own resources go while the device still exists, then the device itself. With
// adapter_ back at -1, the next createDevice is a first creation.
void Renderer::release() {
    forEachClient([](RendererClient& client) { client.deviceReleasing(); });
    dynamicBuffer_.reset();
    blackTexture_.reset();
    texturedQuad_.reset();
    colouredQuad_.reset();
    backBuffer_.reset();
    if (device_.hasDevice())
        device_.releaseDevice();
    if (device_.isOpen())
        device_.close();
    adapter_ = -1;
}

// True only when a scene has begun, so endFrame belongs only after a true result. A device not yet
// ready for reset gives false at once. One that is ready gets reset here, but this frame is still
// given up; drawing resumes with the next call that finds the device Ok.
bool Renderer::beginFrame() {
    DeviceResult level = device_.testCooperativeLevel();
    if (level == DeviceResult::Ok) {
        device_.beginScene();
        return true;
    }
    if (level != DeviceResult::DeviceNotReset)
        return false;
    releaseForReset(true);
    engineLog("reset");
    DeviceResult result = device_.reset(presentParameters_);
    if (result != DeviceResult::Ok) {
        engineLog("ERROR");
        if (const char* text = resetFailureText(result))
            engineLog(text);
    }
    engineLog("on reset");
    restoreAfterReset(true);
    return false;
}

void Renderer::releaseForReset(bool logLines) {
    logIf(logLines, "on lost device");
    forEachClient([](RendererClient& client) { client.effectsLost(); });
    logIf(logLines, "container release");
    if (hardwareVertexProcessing_)
        forEachClient([](RendererClient& client) { client.releaseDefaultPool(); });
    logIf(logLines, "surface back release");
    // This is a reference to the old swap chain's surface and would block the reset;
    // restoreAfterReset fetches the new one.
    backBuffer_.reset();
    logIf(logLines, "secondary release");
}

void Renderer::restoreAfterReset(bool logLines) {
    backBuffer_ = device_.backBuffer();
    device_.setRenderState(RenderState::Lighting, 0);
    device_.setSamplerState(0, SamplerState::MagFilter, stateValue(TextureFilter::Linear));
    device_.setSamplerState(0, SamplerState::MinFilter, stateValue(TextureFilter::Linear));
    buildViewportMatrix();
    logIf(logLines, "container restore");
    if (hardwareVertexProcessing_)
        forEachClient([](RendererClient& client) { client.restoreDefaultPool(); });
    logIf(logLines, "container on reset");
    forEachClient([](RendererClient& client) { client.effectsReset(); });
    logIf(logLines, "secondary");
    // A reset forgets the lights. Each slot in use gets its parameters back, lit or not, and then
    // its switch, so a disabled light stays off but keeps its settings on the device.
    for (int slot = 0; slot < kLightSlots; ++slot) {
        if (!lights_[static_cast<size_t>(slot)].inUse)
            continue;
        setLightOnDevice(slot);
        device_.enableLight(slot, lightEnabled_[static_cast<size_t>(slot)]);
    }
}

void Renderer::clear() {
    // Colour 0 is black and depth 1.0 the farthest, so under the LessEqual test the first thing
    // drawn at a pixel passes. Stencil is not among the flags, so the last argument has no effect.
    device_.clear(ClearFlags::Target | ClearFlags::ZBuffer, 0, 1.0f, 0);
    // Undoes what the previous frame left in the texture stages: stage 0 multiplies the texture by
    // the vertex colour.
    device_.setTextureStageState(0, TextureStageState::ColorOp, stateValue(TextureOp::Modulate));
    device_.setTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Texture);
    device_.setTextureStageState(0, TextureStageState::ColorArg2, TextureArg::Diffuse);
    device_.setTextureStageState(0, TextureStageState::AlphaOp, stateValue(TextureOp::Modulate));
    device_.setTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Texture);
    device_.setTextureStageState(0, TextureStageState::AlphaArg2, TextureArg::Diffuse);
    // Stage 1 is off, but its arguments are ready to combine its texture with the result of stage
    // 0, so switching it on takes only an operation.
    device_.setTextureStageState(1, TextureStageState::ColorOp, stateValue(TextureOp::Disable));
    device_.setTextureStageState(1, TextureStageState::ColorArg1, TextureArg::Texture);
    device_.setTextureStageState(1, TextureStageState::ColorArg2, TextureArg::Current);
    device_.setTextureStageState(1, TextureStageState::AlphaOp, stateValue(TextureOp::Disable));
    device_.setTextureStageState(1, TextureStageState::AlphaArg1, TextureArg::Texture);
    device_.setTextureStageState(1, TextureStageState::AlphaArg2, TextureArg::Current);
}

void Renderer::endFrame() {
    device_.endScene();
}

void Renderer::present() {
    device_.present();
}

// Maps coordinates after the perspective divide to pixels. For a 1024 x 768 viewport at the
// origin, x = -1 gives -512 + 512 = 0 and x = 1 gives 1024. The y scale is not negated, so y = 1
// gives 768, the bottom edge; this fits a view whose y column is already negated. Depth 0 to 1
// becomes minZ to maxZ.
void Renderer::buildViewportMatrix() {
    Viewport viewport = device_.viewport();
    viewportMatrix_.identity();
    viewportMatrix_.m[0][0] = viewport.width / 2.0f;
    viewportMatrix_.m[3][0] = viewport.x + viewport.width / 2.0f;
    viewportMatrix_.m[1][1] = viewport.height / 2.0f;
    viewportMatrix_.m[3][1] = viewport.y + viewport.height / 2.0f;
    viewportMatrix_.m[2][2] = viewport.maxZ - viewport.minZ;
    viewportMatrix_.m[3][2] = viewport.minZ;
}
