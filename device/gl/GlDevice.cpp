/*
 * Implements a Direct3D-style device on OpenGL in an SDL window. Setters record their values on
 * the CPU; render states and the viewport then go to GL at once, while transforms, lights and
 * texture stages raise dirty flags. GL calls need the context that comes with the window, so open
 * and setWindowMode have to come before createDevice, whose reset sets the viewport and default
 * states. When the window is opened again, setWindowMode gives the states again and, for a new
 * context, restores the textures first. Textures, buffers and declarations set here are borrowed
 * pointers, not owned.
 */
#include "device/gl/GlDevice.h"

#include "device/gl/GlDriverMemory.h"
#include "device/gl/GlFormats.h"
#include "device/gl/GlResources.h"

#include "device/gl/GlGlx.h"

#include <SDL/SDL.h>
#include <algorithm>

namespace {
int swapInterval(PresentInterval interval) {
    switch (interval) {
    case PresentInterval::Immediate:
        return 0;
    case PresentInterval::Two:
        return 2;
    case PresentInterval::Three:
        return 3;
    default:
        return 1;
    }
}

// Asks SDL itself, so a video subsystem that other code has started is used as it is and
// ownsVideo_ stays false.
bool videoReady() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}
} // namespace

GlDevice::GlDevice() = default;

GlDevice::~GlDevice() {
    // Shuts down only a subsystem this device started; otherwise another user of SDL video would
    // lose it.
    if (ownsVideo_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The requested depth is ignored. out is changed only when the answer is Listed; with NoModes or
// AnySize its contents remain.
WindowModeList GlDevice::windowModes(int, std::vector<DisplayMode>& out) {
    if (!videoReady() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        ownsVideo_ = true;
    if (!videoReady())
        return WindowModeList::NoModes;
    SDL_Rect** modes = SDL_ListModes(nullptr, SDL_FULLSCREEN | SDL_OPENGL);
    if (modes == nullptr)
        return WindowModeList::NoModes;
    // SDL returns the pointer value -1 to say that any size will do. It has to be caught before
    // the loop, which would read through it.
    if (modes == reinterpret_cast<SDL_Rect**>(-1))
        return WindowModeList::AnySize;
    out.clear();
    for (int i = 0; modes[i]; ++i)
        out.push_back({modes[i]->w, modes[i]->h, 0, PixelFormat::X8R8G8B8});
    return WindowModeList::Listed;
}

bool GlDevice::setWindowMode(int width, int height, int bitsPerPixel, bool fullScreen) {
    if (!videoReady() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        ownsVideo_ = true;
    if (!videoReady())
        return false;
    keepFreedHeapTop();
    // SDL uses these attributes when it creates the context, so they must be set before
    // SDL_SetVideoMode. Before the first createDevice the interval comes from the default
    // parameters_; reset sets it again.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, swapInterval(parameters_.presentationInterval));
    Uint32 flags = SDL_OPENGL | (fullScreen ? SDL_FULLSCREEN : 0);
    SDL_Surface* screen = SDL_SetVideoMode(width, height, bitsPerPixel, flags);
    if (!screen) {
        window_ = false;
        return false;
    }
    window_ = true;
    // SDL may open another size than the one asked for, so the surface's own size is kept for the
    // viewport flip and the read-back.
    windowWidth_ = screen->w;
    windowHeight_ = screen->h;
    // Some GL drivers learn a resized window's size only at a swap.
    SDL_GL_SwapBuffers();
    // The window may come with a new context, which knows none of the old
    // one's textures: then everything is given again.
    if (hasDevice_) {
        // A texture name made in the old context is known to GL only if that context survived, so
        // one live texture serves as a probe. With no live textures nothing can tell, and the
        // context is treated as new.
        bool contextKept = !liveTextures_.empty() && glIsTexture(liveTextures_.front()->name());
        contextKept ? applyAllStates() : restoreContext();
    }
    return true;
}

bool GlDevice::open() {
    if (!videoReady() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        ownsVideo_ = true;
    open_ = videoReady();
    return open_;
}

int GlDevice::adapterCount() {
    return open_ ? 1 : 0;
}

void GlDevice::adapterModes(int adapter, PixelFormat, std::vector<DisplayMode>& out) {
    out.clear();
    if (!open_ || adapter != 0)
        return;
    // The back buffer is the window: offer the window's sizes, or its own
    // size when the window system sets no list.
    if (windowModes(32, out) != WindowModeList::Listed && window_)
        out.assign(1, DisplayMode{windowWidth_, windowHeight_, 0, PixelFormat::X8R8G8B8});
}

bool GlDevice::checkDeviceType(int adapter, DeviceType, PixelFormat displayFormat,
                               PixelFormat backBufferFormat, bool) {
    auto displayable = [](PixelFormat format) {
        return format == PixelFormat::R5G6B5 || format == PixelFormat::X1R5G5B5 ||
               format == PixelFormat::X8R8G8B8;
    };
    return open_ && adapter == 0 && displayable(displayFormat) && displayable(backBufferFormat);
}

bool GlDevice::checkDepthStencilFormat(int adapter, PixelFormat, PixelFormat depthFormat) {
    // The window asks for 24 depth bits; stencil is not asked for.
    return open_ && adapter == 0 &&
           (depthFormat == PixelFormat::D16 || depthFormat == PixelFormat::D24X8);
}

bool GlDevice::deviceCaps(int adapter, DeviceType, DeviceCaps& out) {
    // The limits are read from the current context, which needs an open window.
    if (!open_ || adapter != 0 || !window_)
        return false;
    GLint value = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    out.maxTextureWidth = out.maxTextureHeight = value;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &value);
    out.maxSimultaneousTextures = std::min<int>(value, kStages);
    glGetIntegerv(GL_MAX_LIGHTS, &value);
    out.maxActiveLights = std::min<int>(value, kGlLights);
    out.textureOpDotProduct3 = true;
    // Vertex shaders run on the CPU and draw in clip space; pixel shaders
    // need GLSL, which an OpenGL 2 context has.
    const char* glsl = reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION));
    // glGetString gives null where the context has no GLSL, and version 0 then reports no pixel
    // shaders.
    out.pixelShaderVersion = glsl && *glsl ? shaderVersion(1, 4) : 0;
    out.vertexShaderVersion = shaderVersion(1, 1);
    out.mipMapLodBias = true;
    return true;
}

DeviceResult GlDevice::createDevice(int adapter, DeviceType, VertexProcessing,
                                    const PresentParameters& parameters) {
    if (!open_ || adapter != 0 || !window_)
        return DeviceResult::NotAvailable;
    // Set before reset, which refuses to work without a device. window_ was checked above, so
    // reset succeeds here.
    hasDevice_ = true;
    return reset(parameters);
}

DeviceResult GlDevice::testCooperativeLevel() {
    return hasDevice_ ? DeviceResult::Ok : DeviceResult::InvalidCall;
}

DeviceResult GlDevice::reset(const PresentParameters& parameters) {
    if (!hasDevice_ || !window_)
        return DeviceResult::InvalidCall;
    // The order matters: setDefaultStates reads the depth-stencil choice from parameters_ and
    // sends viewport_ to GL, so both have to be in place before it.
    parameters_ = parameters;
    // Covers the whole window as it is now. setWindowMode does not touch viewport_, so a reset
    // fits it to a new size.
    viewport_ = Viewport{0, 0, windowWidth_, windowHeight_, 0, 1};
    inScene_ = false;
    setGlSwapInterval(swapInterval(parameters.presentationInterval));
    setDefaultStates();
    return DeviceResult::Ok;
}

void GlDevice::releaseDevice() {
    hasDevice_ = false;
    // Lets go of the borrowed textures, buffers and declaration, whose owners may destroy them
    // after this. The window and its context stay.
    for (int stage = 0; stage < kStages; ++stage)
        state_.setTexture(stage, nullptr);
    declaration_ = nullptr;
    streams_ = {};
    indices_ = nullptr;
}

// Leaves the device, the window and SDL video as they are; video is shut down in the destructor.
void GlDevice::close() {
    open_ = false;
}

std::unique_ptr<DeviceSurface> GlDevice::backBuffer() {
    if (!hasDevice_)
        return nullptr;
    return std::make_unique<GlSurface>(
        SurfaceDescription{windowWidth_, windowHeight_, parameters_.backBufferFormat});
}

void GlDevice::setViewport(const Viewport& viewport) {
    // Kept even without a window, so that applyAllStates can send it once there is one.
    viewport_ = viewport;
    if (!window_)
        return;
    // GL counts y from the bottom edge. In a window 480 high, a viewport at y = 20 with height 100
    // starts at 480 - 20 - 100 = 360.
    glViewport(viewport.x, windowHeight_ - viewport.y - viewport.height, viewport.width,
               viewport.height);
    glDepthRange(viewport.minZ, viewport.maxZ);
    transformsDirty_ = true;
}

void GlDevice::setDefaultStates() {
    // A new or reset device starts from these, whatever GL's own defaults.
    state_.clearStates();
    state_.clearTransforms();
    state_.setMaterial(Material{});
    // Writes to state_ alone, without a GL call for each value; applyAllStates at the end sends
    // them together.
    auto set = [this](RenderState state, uint32_t value) { state_.setRenderState(state, value); };
    set(RenderState::ZEnable, parameters_.enableAutoDepthStencil ? 1 : 0);
    set(RenderState::ZWriteEnable, 1);
    set(RenderState::ZFunc, stateValue(CompareFunc::LessEqual));
    set(RenderState::CullMode, stateValue(CullMode::CounterClockwise));
    set(RenderState::SrcBlend, stateValue(Blend::One));
    set(RenderState::ShadeMode, stateValue(ShadeMode::Gouraud));
    set(RenderState::StencilFunc, stateValue(CompareFunc::Always));
    set(RenderState::StencilMask, 0xFFFFFFFF);
    set(RenderState::StencilWriteMask, 0xFFFFFFFF);
    set(RenderState::StencilFail, stateValue(StencilOp::Keep));
    set(RenderState::StencilZFail, stateValue(StencilOp::Keep));
    set(RenderState::StencilPass, stateValue(StencilOp::Keep));
    set(RenderState::DestBlend, stateValue(Blend::Zero));
    set(RenderState::AlphaFunc, stateValue(CompareFunc::Always));
    set(RenderState::Lighting, 1);
    set(RenderState::ColorVertex, 1);
    set(RenderState::TextureFactor, 0xFFFFFFFF);
    for (int stage = 0; stage < kStages; ++stage) {
        auto stageState = [this, stage](TextureStageState state, uint32_t value) {
            state_.setTextureStageState(stage, state, value);
        };
        // Stage 0 multiplies the texture by the current colour, which at the first stage is the
        // diffuse colour, and takes alpha from the texture alone. Stage 1 is off until the program
        // sets it up.
        stageState(TextureStageState::ColorOp,
                   stateValue(stage == 0 ? TextureOp::Modulate : TextureOp::Disable));
        stageState(TextureStageState::ColorArg1, TextureArg::Texture);
        stageState(TextureStageState::ColorArg2, TextureArg::Current);
        stageState(TextureStageState::AlphaOp,
                   stateValue(stage == 0 ? TextureOp::SelectArg1 : TextureOp::Disable));
        stageState(TextureStageState::AlphaArg1, TextureArg::Texture);
        stageState(TextureStageState::AlphaArg2, TextureArg::Current);
        stageState(TextureStageState::TexCoordIndex, static_cast<uint32_t>(stage));
        auto sampler = [this, stage](SamplerState state, uint32_t value) {
            state_.setSamplerState(stage, state, value);
        };
        sampler(SamplerState::AddressU, stateValue(TextureAddress::Wrap));
        sampler(SamplerState::AddressV, stateValue(TextureAddress::Wrap));
        sampler(SamplerState::MagFilter, stateValue(TextureFilter::Point));
        sampler(SamplerState::MinFilter, stateValue(TextureFilter::Point));
        sampler(SamplerState::MipFilter, stateValue(TextureFilter::None));
    }
    applyAllStates();
}

void GlDevice::restoreContext() {
    if (!window_)
        return;
    for (GlTexture* texture : liveTextures_)
        texture->restore();
    pixelShaders_.forget();
    // The old name means nothing in a new context and could even match another object there, so it
    // is dropped without a delete.
    framebuffer_ = 0;
    applyAllStates();
}

void GlDevice::applyAllStates() {
    if (!window_)
        return;
    // These are not render states, so the loop below does not cover them and a new context needs
    // them here. Separate specular is added after texturing, so a dark texture does not dim the
    // highlights.
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int state = 0; state < static_cast<int>(RenderState::Count); ++state)
        applyRenderState(static_cast<RenderState>(state));
    setViewport(viewport_);
    transformsDirty_ = lightsDirty_ = stagesDirty_ = true;
}

DeviceResult GlDevice::beginScene() {
    // Scenes do not nest: a second beginScene fails until endScene, and endScene fails without a
    // scene. clear and present do not look at inScene_.
    if (!hasDevice_ || inScene_)
        return DeviceResult::InvalidCall;
    inScene_ = true;
    return DeviceResult::Ok;
}

DeviceResult GlDevice::endScene() {
    if (!inScene_)
        return DeviceResult::InvalidCall;
    inScene_ = false;
    return DeviceResult::Ok;
}

DeviceResult GlDevice::clear(uint32_t clearFlags, uint32_t argb, float z, uint32_t stencil) {
    if (!drawable())
        return DeviceResult::InvalidCall;
    GLbitfield mask = 0;
    if (clearFlags & ClearFlags::Target) {
        float rgba[4];
        unpackArgb(argb, rgba);
        glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (clearFlags & ClearFlags::ZBuffer) {
        glClearDepth(z);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (clearFlags & ClearFlags::Stencil) {
        glClearStencil(static_cast<GLint>(stencil));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    // A clear ignores the depth write switch.
    glDepthMask(GL_TRUE);
    {
        DriverTime::Span span(driverTime_);
        glClear(mask);
    }
    // state_ still holds the program's own depth write setting, so applying it undoes the forced
    // GL_TRUE. Without this, later draws would write depth even where it was switched off.
    applyRenderState(RenderState::ZWriteEnable);
    return DeviceResult::Ok;
}

DeviceResult GlDevice::present() {
    if (!drawable())
        return DeviceResult::InvalidCall;
    SDL_GL_SwapBuffers();
    return DeviceResult::Ok;
}

bool GlDevice::readBackBuffer(std::vector<uint32_t>& argb, int& width, int& height) {
    if (!window_)
        return false;
    width = windowWidth_;
    height = windowHeight_;
    std::vector<uint32_t> rows(static_cast<size_t>(width) * static_cast<size_t>(height));
    glReadBuffer(GL_BACK);
    // This format and type pack each pixel as a 0xAARRGGBB word on either byte order. Four bytes a
    // pixel also leave no padding between rows.
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    argb.resize(rows.size());
    // GL's rows run bottom to top.
    for (int y = 0; y < height; ++y)
        std::copy_n(rows.begin() + static_cast<long>(y) * width, width,
                    argb.begin() + static_cast<long>(height - 1 - y) * width);
    return true;
}

void GlDevice::setTransform(TransformType type, const Matrix4& matrix) {
    if (!state_.setTransform(type, matrix))
        return;
    transformsDirty_ = true;
    // GL transforms a light's position by the modelview matrix in force when the light is given,
    // so after a view change the lights have to be given again.
    if (type == TransformType::View)
        lightsDirty_ = true;
}

void GlDevice::setLight(int index, const Light& light) {
    if (state_.setLight(index, light))
        lightsDirty_ = true;
}

void GlDevice::enableLight(int index, bool enable) {
    if (state_.enableLight(index, enable))
        lightsDirty_ = true;
}

void GlDevice::setMaterial(const Material& material) {
    state_.setMaterial(material);
}

void GlDevice::setRenderState(RenderState state, uint32_t value) {
    // Without a window the value waits in state_ until applyAllStates.
    if (state_.setRenderState(state, value) && window_)
        applyRenderState(state);
}

void GlDevice::setTextureStageState(int stage, TextureStageState state, uint32_t value) {
    if (state_.setTextureStageState(stage, state, value))
        stagesDirty_ = true;
}

void GlDevice::setSamplerState(int stage, SamplerState state, uint32_t value) {
    if (state_.setSamplerState(stage, state, value))
        stagesDirty_ = true;
}

void GlDevice::setTexture(int stage, DeviceTexture* texture) {
    // The cast gives null for a texture that is not a GlTexture, so the stage is then set to no
    // texture.
    if (state_.setTexture(stage, dynamic_cast<GlTexture*>(texture)))
        stagesDirty_ = true;
}

DeviceTexture* GlDevice::texture(int stage) const {
    return state_.texture(stage);
}

void GlDevice::textureCreated(GlTexture* texture) {
    liveTextures_.push_back(texture);
}

void GlDevice::textureDestroyed(GlTexture* texture) {
    // liveTextures_ holds plain pointers that restoreContext calls through and setWindowMode
    // probes, so a texture has to leave the list, and the stages it is bound to, before it is
    // gone.
    liveTextures_.erase(std::remove(liveTextures_.begin(), liveTextures_.end(), texture),
                        liveTextures_.end());
    state_.unbindTexture(texture);
    stagesDirty_ = true;
}

std::unique_ptr<DeviceTexture> GlDevice::createTexture(int width, int height, int levels,
                                                       uint32_t usage, PixelFormat format, Pool) {
    GlPixelFormat gl;
    GLint maxSize = 0;
    // drawable() is tested before the GL query below, which needs a context. Sizes and level
    // counts of 0 or less give null.
    if (!drawable() || !glPixelFormat(format, gl) || width <= 0 || height <= 0 || levels <= 0)
        return nullptr;
    if ((usage & Usage::RenderTarget) &&
        (!framebufferObjectsAvailable() || levels != 1 || format != PixelFormat::A8R8G8B8))
        return nullptr;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (width > maxSize || height > maxSize)
        return nullptr;
    // Counts the levels down to 1 by 1, led by the longer side: 256 x 64 halves eight times, so
    // the chain has 9 levels and a request for 12 is cut to 9.
    int fullChain = 1;
    for (int side = std::max(width, height); side > 1; side /= 2)
        ++fullChain;
    return std::make_unique<GlTexture>(*this, width, height, std::min(levels, fullChain), format);
}

std::unique_ptr<VertexBuffer> GlDevice::createVertexBuffer(int sizeInBytes, uint32_t, uint32_t fvf,
                                                           Pool pool) {
    // Buffers need a device but no window, unlike textures, and the usage flags are ignored.
    if (!hasDevice_ || sizeInBytes <= 0)
        return nullptr;
    return std::make_unique<GlVertexBuffer>(sizeInBytes, fvf, pool);
}

std::unique_ptr<IndexBuffer> GlDevice::createIndexBuffer(int sizeInBytes, uint32_t,
                                                         IndexFormat format, Pool pool) {
    if (!hasDevice_ || sizeInBytes <= 0)
        return nullptr;
    return std::make_unique<GlIndexBuffer>(sizeInBytes, format, pool);
}

std::unique_ptr<VertexDeclaration> GlDevice::createVertexDeclaration(const VertexElement* elements,
                                                                     int count) {
    if (!hasDevice_ || !elements || count <= 0)
        return nullptr;
    return std::make_unique<GlVertexDeclaration>(elements, count);
}

void GlDevice::setFvf(uint32_t fvf) {
    fvf_ = fvf;
    declaration_ = nullptr;
}

void GlDevice::setVertexDeclaration(VertexDeclaration* declaration) {
    // A vertex format and a declaration exclude each other: setting one clears the other. Passing
    // null here keeps fvf_.
    declaration_ = declaration;
    if (declaration)
        fvf_ = 0;
}

void GlDevice::setStreamSource(int stream, VertexBuffer* buffer, int offsetInBytes, int stride) {
    // Streams outside the array are ignored. The buffer is borrowed, so it has to live until it is
    // replaced or the device is released; setIndices works the same way.
    if (stream < 0 || stream >= static_cast<int>(streams_.size()))
        return;
    streams_[static_cast<size_t>(stream)] = {buffer, offsetInBytes, stride};
}

void GlDevice::setIndices(IndexBuffer* indices) {
    indices_ = indices;
}
