/*
 * Acts as a graphics device without drawing: a call is logged in calls_ with its arguments as
 * integers, then answered from setup, which holds the chosen results and refusals. open() must
 * succeed before createDevice(), which in turn must succeed before resources can be made.
 * newResource and resourceDestroyed keep the live counts that reset() checks. Transforms, lights,
 * material, textures and states are passed on to state_, from where transform() and texture() read
 * them back without logging.
 */
#include "device/recording/RecordingDevice.h"

#include "device/DrawChecks.h"
#include "device/recording/RecordingResources.h"

#include <algorithm>
#include <ostream>

// Builds a call in the form that record() stores, without adding it to a log.
RecordedCall recorded(DeviceCall call, int64_t a, int64_t b, int64_t c, int64_t d, int64_t e,
                      int64_t f) {
    return RecordedCall{call, {a, b, c, d, e, f}};
}

// GoogleTest looks for a function of this name to print a value in its failure messages. The call
// is shown as its enum number.
void PrintTo(const RecordedCall& call, std::ostream* out) {
    *out << "call " << static_cast<int>(call.call) << " (";
    for (size_t i = 0; i < call.args.size(); ++i)
        *out << (i ? ", " : "") << call.args[i];
    *out << ")";
}

RecordingDevice::RecordingDevice() {
    // Room is set aside up front so that early calls do not move the log in memory; both vectors
    // still grow past these sizes.
    calls_.reserve(4096);
    lastUpVertices_.reserve(1024);
}

RecordingDevice::~RecordingDevice() = default;

void RecordingDevice::record(DeviceCall call, int64_t a, int64_t b, int64_t c, int64_t d, int64_t e,
                             int64_t f) {
    calls_.push_back(RecordedCall{call, {a, b, c, d, e, f}});
}

// Looks through the whole log, so refused calls count as well.
int RecordingDevice::count(DeviceCall call) const {
    return static_cast<int>(std::count_if(
        calls_.begin(), calls_.end(), [call](const RecordedCall& c) { return c.call == call; }));
}

// Returns copies in the order of the calls, which stay valid while more calls are logged.
std::vector<RecordedCall> RecordingDevice::callsOf(DeviceCall call) const {
    std::vector<RecordedCall> result;
    for (const RecordedCall& c : calls_)
        if (c.call == call)
            result.push_back(c);
    return result;
}

int RecordingDevice::newResource(Pool pool) {
    ++liveResources_;
    if (pool == Pool::Default)
        ++liveDefaultPool_;
    // Ids only go up, so the id of a destroyed resource is not given out again and stays unique in
    // the log.
    return nextId_++;
}

// The pool must be the one passed to newResource. With another one liveDefaultPool_ would drift,
// and reset() would refuse or accept wrongly.
void RecordingDevice::resourceDestroyed(DeviceCall call, int id, Pool pool) {
    record(call, id);
    --liveResources_;
    if (pool == Pool::Default)
        --liveDefaultPool_;
}

WindowModeList RecordingDevice::windowModes(int bitsPerPixel, std::vector<DisplayMode>& out) {
    record(DeviceCall::WindowModes, bitsPerPixel);
    // The list is filled only for the Listed answer; otherwise out is left as the caller passed
    // it.
    if (setup.windowModeList == WindowModeList::Listed)
        out = setup.windowSizes;
    return setup.windowModeList;
}

bool RecordingDevice::setWindowMode(int width, int height, int bitsPerPixel, bool fullScreen) {
    record(DeviceCall::SetWindowMode, width, height, bitsPerPixel, fullScreen);
    return !setup.refuseWindowMode;
}

bool RecordingDevice::open() {
    record(DeviceCall::Open);
    // A refused open also clears the flag of an earlier successful one.
    open_ = !setup.refuseOpen;
    return open_;
}

int RecordingDevice::adapterCount() {
    record(DeviceCall::AdapterCount);
    // No adapters are reported before open() has succeeded, whatever setup says.
    return open_ ? setup.adapters : 0;
}

void RecordingDevice::adapterModes(int adapter, PixelFormat format, std::vector<DisplayMode>& out) {
    record(DeviceCall::AdapterModes, adapter, static_cast<int>(format));
    // Cleared before the checks, so a bad adapter number gives an empty list and not the caller's
    // old entries.
    out.clear();
    if (!open_ || adapter < 0 || adapter >= setup.adapters)
        return;
    for (const DisplayMode& mode : setup.adapterSizes)
        if (mode.format == format)
            out.push_back(mode);
}

bool RecordingDevice::checkDeviceType(int adapter, DeviceType type, PixelFormat displayFormat,
                                      PixelFormat backBufferFormat, bool windowed) {
    record(DeviceCall::CheckDeviceType, adapter, static_cast<int>(type),
           static_cast<int>(displayFormat), static_cast<int>(backBufferFormat), windowed);
    // Display and back buffer formats are looked up in the same set, so refusing one format rules
    // it out in both roles.
    return open_ && adapter >= 0 && adapter < setup.adapters &&
           !setup.refusedAdapters.count(adapter) && !setup.refusedDeviceTypes.count(type) &&
           !setup.refusedDisplayFormats.count(displayFormat) &&
           !setup.refusedDisplayFormats.count(backBufferFormat);
}

bool RecordingDevice::checkDepthStencilFormat(int adapter, PixelFormat displayFormat,
                                              PixelFormat depthFormat) {
    record(DeviceCall::CheckDepthStencilFormat, adapter, static_cast<int>(displayFormat),
           static_cast<int>(depthFormat));
    // Only the depth format decides; the adapter and the display format are just logged.
    return open_ && !setup.refusedDepthFormats.count(depthFormat);
}

bool RecordingDevice::deviceCaps(int adapter, DeviceType type, DeviceCaps& out) {
    record(DeviceCall::DeviceCaps, adapter, static_cast<int>(type));
    if (!open_)
        return false;
    // The same caps are given for every adapter and type. When the device is not open, out stays
    // untouched.
    out = setup.caps;
    return true;
}

DeviceResult RecordingDevice::createDevice(int adapter, DeviceType type,
                                           VertexProcessing processing,
                                           const PresentParameters& parameters) {
    record(DeviceCall::CreateDevice, adapter, static_cast<int>(type), static_cast<int>(processing));
    // The adapter number is logged but not checked. A refusal leaves the flags and present
    // parameters of an earlier device as they were.
    if (!open_ || setup.refusedDeviceTypes.count(type))
        return DeviceResult::NotAvailable;
    hasDevice_ = true;
    processing_ = processing;
    presentParameters_ = parameters;
    // The viewport's size follows the back buffer, so 640x480 parameters give a 640x480 viewport;
    // its x and y are kept.
    setup.viewport.width = parameters.backBufferWidth;
    setup.viewport.height = parameters.backBufferHeight;
    return DeviceResult::Ok;
}

DeviceResult RecordingDevice::testCooperativeLevel() {
    record(DeviceCall::TestCooperativeLevel);
    // Without a device the answer is InvalidCall, even if setup holds another level.
    return hasDevice_ ? setup.cooperativeLevel : DeviceResult::InvalidCall;
}

DeviceResult RecordingDevice::reset(const PresentParameters& parameters) {
    record(DeviceCall::Reset);
    if (!hasDevice_)
        return DeviceResult::InvalidCall;
    DeviceResult result = setup.resetResult;
    // Resources in the default pool must be gone before a reset. A surface from backBuffer()
    // counts among them, so a single one still held turns an Ok into InvalidCall. A failure chosen
    // in setup is returned as it is.
    if (result == DeviceResult::Ok && liveDefaultPool_ > 0)
        result = DeviceResult::InvalidCall;
    if (result == DeviceResult::Ok) {
        presentParameters_ = parameters;
        // A successful reset ends a lost state: testCooperativeLevel() and present() answer Ok
        // again. After a failed reset the level, parameters and states stay unchanged.
        setup.cooperativeLevel = DeviceResult::Ok;
        setup.viewport.width = parameters.backBufferWidth;
        setup.viewport.height = parameters.backBufferHeight;
        // A reset device starts from default states, as a new one does.
        state_.clearStates();
    }
    return result;
}

void RecordingDevice::releaseDevice() {
    record(DeviceCall::ReleaseDevice);
    // open_ is not touched, so createDevice() can follow without another open().
    hasDevice_ = false;
}

void RecordingDevice::close() {
    record(DeviceCall::Close);
    // From here on adapters, modes and caps are refused, and so is createDevice(), until the next
    // open().
    open_ = false;
}

std::unique_ptr<DeviceSurface> RecordingDevice::backBuffer() {
    if (!hasDevice_) {
        record(DeviceCall::BackBuffer, 0);
        return nullptr;
    }
    // Each call makes a new surface with its own id and counts it in the default pool, so it has
    // to be destroyed before reset() can succeed.
    int id = newResource(Pool::Default);
    record(DeviceCall::BackBuffer, id);
    return std::make_unique<RecordedSurface>(
        *this, id,
        SurfaceDescription{presentParameters_.backBufferWidth, presentParameters_.backBufferHeight,
                           presentParameters_.backBufferFormat});
}

Viewport RecordingDevice::viewport() {
    record(DeviceCall::Viewport);
    // setup.viewport is also the current viewport: what setViewport() or a reset stored comes back
    // here.
    return setup.viewport;
}

void RecordingDevice::setViewport(const Viewport& viewport) {
    record(DeviceCall::SetViewport, viewport.x, viewport.y, viewport.width, viewport.height);
    setup.viewport = viewport;
}

DeviceResult RecordingDevice::beginScene() {
    record(DeviceCall::BeginScene);
    // Scenes do not nest: a second beginScene() before endScene() is refused and the first scene
    // stays open.
    if (!usable() || inScene_)
        return DeviceResult::InvalidCall;
    inScene_ = true;
    return DeviceResult::Ok;
}

DeviceResult RecordingDevice::endScene() {
    record(DeviceCall::EndScene);
    // Only the open scene matters here, not usable(), so a scene begun before the device was lost
    // can still be ended.
    if (!inScene_)
        return DeviceResult::InvalidCall;
    inScene_ = false;
    return DeviceResult::Ok;
}

DeviceResult RecordingDevice::clear(uint32_t clearFlags, uint32_t argb, float z, uint32_t stencil) {
    // The log holds integers, so the depth is stored in thousandths and cut off: 0.5 is logged as
    // 500.
    record(DeviceCall::Clear, clearFlags, argb, static_cast<int64_t>(z * 1000), stencil);
    return usable() ? DeviceResult::Ok : DeviceResult::DeviceLost;
}

DeviceResult RecordingDevice::present() {
    record(DeviceCall::Present);
    if (!hasDevice_)
        return DeviceResult::InvalidCall;
    // Any level other than Ok is reported as DeviceLost; testCooperativeLevel() tells which one it
    // is.
    return setup.cooperativeLevel == DeviceResult::Ok ? DeviceResult::Ok : DeviceResult::DeviceLost;
}

void RecordingDevice::setTransform(TransformType type, const Matrix4& matrix) {
    // The log names only the transform; the matrix itself is read back through transform().
    record(DeviceCall::SetTransform, static_cast<int>(type));
    state_.setTransform(type, matrix);
}

Matrix4 RecordingDevice::transform(TransformType type) const {
    return state_.transform(type);
}

void RecordingDevice::setLight(int index, const Light& light) {
    // Only the index and the light's type are logged; the full light goes to state_.
    record(DeviceCall::SetLight, index, static_cast<int>(light.type));
    state_.setLight(index, light);
}

void RecordingDevice::enableLight(int index, bool enable) {
    record(DeviceCall::EnableLight, index, enable);
    state_.enableLight(index, enable);
}

void RecordingDevice::setMaterial(const Material& material) {
    record(DeviceCall::SetMaterial);
    state_.setMaterial(material);
}

void RecordingDevice::setRenderState(RenderState state, uint32_t value) {
    // Logged even when the value is the same as before, so repeated settings can be counted.
    record(DeviceCall::SetRenderState, static_cast<int>(state), value);
    state_.setRenderState(state, value);
}

void RecordingDevice::setTextureStageState(int stage, TextureStageState state, uint32_t value) {
    record(DeviceCall::SetTextureStageState, stage, static_cast<int>(state), value);
    state_.setTextureStageState(stage, state, value);
}

void RecordingDevice::setSamplerState(int stage, SamplerState state, uint32_t value) {
    record(DeviceCall::SetSamplerState, stage, static_cast<int>(state), value);
    state_.setSamplerState(stage, state, value);
}

void RecordingDevice::setTexture(int stage, DeviceTexture* texture) {
    auto* recordedTexture = dynamic_cast<RecordedTexture*>(texture);
    // A texture of another class is logged as 0, just like null, yet state_ still gets the pointer
    // and texture() returns it.
    record(DeviceCall::SetTexture, stage, recordedTexture ? recordedTexture->id() : 0);
    state_.setTexture(stage, texture);
}

DeviceTexture* RecordingDevice::texture(int stage) const {
    return state_.texture(stage);
}

std::unique_ptr<DeviceTexture> RecordingDevice::createTexture(int width, int height, int levels,
                                                              uint32_t usage, PixelFormat format,
                                                              Pool pool) {
    // The size limits come from setup.caps and are inclusive: a width equal to maxTextureWidth
    // passes. A format for which bytesPerPixel gives 0 is refused, as is a count of levels below
    // 1.
    bool refused = !hasDevice_ || setup.refuseResources ||
                   ((usage & Usage::RenderTarget) && setup.refuseRenderTargets) ||
                   setup.refusedTextureFormats.count(format) || bytesPerPixel(format) == 0 ||
                   width <= 0 || height <= 0 || levels <= 0 || width > setup.caps.maxTextureWidth ||
                   height > setup.caps.maxTextureHeight;
    if (refused) {
        // Id 0 marks the refused call. No id is used up and the live counts stay as they are.
        record(DeviceCall::CreateTexture, 0, width, height, levels, static_cast<int>(format),
               static_cast<int>(pool));
        return nullptr;
    }
    int id = newResource(pool);
    // The id is taken first so that the log can name it. All six arguments are in use, so usage is
    // not logged.
    record(DeviceCall::CreateTexture, id, width, height, levels, static_cast<int>(format),
           static_cast<int>(pool));
    return std::make_unique<RecordedTexture>(*this, id, width, height, levels, format, pool);
}

std::unique_ptr<VertexBuffer> RecordingDevice::createVertexBuffer(int sizeInBytes, uint32_t usage,
                                                                  uint32_t fvf, Pool pool) {
    // The size has to be positive; a refusal is logged with id 0, as for textures.
    if (!hasDevice_ || setup.refuseResources || sizeInBytes <= 0) {
        record(DeviceCall::CreateVertexBuffer, 0, sizeInBytes, usage, fvf, static_cast<int>(pool));
        return nullptr;
    }
    int id = newResource(pool);
    record(DeviceCall::CreateVertexBuffer, id, sizeInBytes, usage, fvf, static_cast<int>(pool));
    // The usage flags appear only in the log; the buffer is not given them.
    return std::make_unique<RecordedVertexBuffer>(*this, id, sizeInBytes, fvf, pool);
}

std::unique_ptr<IndexBuffer> RecordingDevice::createIndexBuffer(int sizeInBytes, uint32_t usage,
                                                                IndexFormat format, Pool pool) {
    // The same checks as for vertex buffers, with the index format logged in place of the vertex
    // format.
    if (!hasDevice_ || setup.refuseResources || sizeInBytes <= 0) {
        record(DeviceCall::CreateIndexBuffer, 0, sizeInBytes, usage, static_cast<int>(format),
               static_cast<int>(pool));
        return nullptr;
    }
    int id = newResource(pool);
    record(DeviceCall::CreateIndexBuffer, id, sizeInBytes, usage, static_cast<int>(format),
           static_cast<int>(pool));
    return std::make_unique<RecordedIndexBuffer>(*this, id, sizeInBytes, format, pool);
}

std::unique_ptr<VertexDeclaration>
RecordingDevice::createVertexDeclaration(const VertexElement* elements, int count) {
    if (!hasDevice_ || setup.refuseResources || !elements || count <= 0) {
        record(DeviceCall::CreateVertexDeclaration, 0, count);
        return nullptr;
    }
    // The caller names no pool for a declaration. Managed counts it as a live resource without
    // letting it block reset().
    int id = newResource(Pool::Managed);
    record(DeviceCall::CreateVertexDeclaration, id, count);
    return std::make_unique<RecordedVertexDeclaration>(*this, id, elements, count);
}

void RecordingDevice::setFvf(uint32_t fvf) {
    record(DeviceCall::SetFvf, fvf);
    // The code is kept as well as logged; setVertexDeclaration() leaves it alone.
    fvf_ = fvf;
}

void RecordingDevice::setVertexDeclaration(VertexDeclaration* declaration) {
    // The declaration is only logged, not kept. Null and a declaration of another class both
    // appear as 0.
    auto* recordedDeclaration = dynamic_cast<RecordedVertexDeclaration*>(declaration);
    record(DeviceCall::SetVertexDeclaration, recordedDeclaration ? recordedDeclaration->id() : 0);
}

void RecordingDevice::setStreamSource(int stream, VertexBuffer* buffer, int offsetInBytes,
                                      int stride) {
    auto* recordedBuffer = dynamic_cast<RecordedVertexBuffer*>(buffer);
    // The binding lives only in the log: the buffer a draw would use is found by looking back to
    // the last entry for its stream.
    record(DeviceCall::SetStreamSource, stream, recordedBuffer ? recordedBuffer->id() : 0,
           offsetInBytes, stride);
}

void RecordingDevice::setIndices(IndexBuffer* indices) {
    // As with streams, nothing but the id is kept, and 0 stands for none.
    auto* recordedIndices = dynamic_cast<RecordedIndexBuffer*>(indices);
    record(DeviceCall::SetIndices, recordedIndices ? recordedIndices->id() : 0);
}

DeviceResult RecordingDevice::drawPrimitive(PrimitiveType type, int startVertex,
                                            int primitiveCount) {
    record(DeviceCall::DrawPrimitive, static_cast<int>(type), startVertex, primitiveCount);
    // The arguments are logged unchecked, and an open scene is not asked for; only usable()
    // decides the result.
    return usable() ? DeviceResult::Ok : DeviceResult::DeviceLost;
}

DeviceResult RecordingDevice::drawIndexedPrimitive(PrimitiveType type, int baseVertex, int minIndex,
                                                   int vertexCount, int startIndex,
                                                   int primitiveCount) {
    // The six arguments fill the log entry completely, in the order of the parameters.
    record(DeviceCall::DrawIndexedPrimitive, static_cast<int>(type), baseVertex, minIndex,
           vertexCount, startIndex, primitiveCount);
    return usable() ? DeviceResult::Ok : DeviceResult::DeviceLost;
}

DeviceResult RecordingDevice::drawPrimitiveUp(PrimitiveType type, int primitiveCount,
                                              const void* vertices, int stride) {
    record(DeviceCall::DrawPrimitiveUp, static_cast<int>(type), primitiveCount, stride);
    // The arguments are checked before the state of the device, so a bad draw gives InvalidCall
    // even when the device is lost.
    int vertexCount = memoryDrawVertexCount(type, primitiveCount, vertices, stride);
    if (vertexCount <= 0)
        return DeviceResult::InvalidCall;
    const auto* bytes = static_cast<const uint8_t*>(vertices);
    // The vertices are copied because the caller's memory need not last beyond the call: 6
    // vertices with a stride of 20 make 120 bytes. The copy is made before usable() is asked, so a
    // draw answered with DeviceLost replaces it too. Widening both factors first keeps the product
    // from overflowing an int.
    lastUpVertices_.assign(bytes,
                           bytes + static_cast<size_t>(vertexCount) * static_cast<size_t>(stride));
    return usable() ? DeviceResult::Ok : DeviceResult::DeviceLost;
}
