/*
 * Runs Renderer::createDevice against a RecordingDevice, which plays the graphics system and logs
 * the calls made to it. A test first arranges device.setup, and renderer options where needed,
 * because creation reads them; then it creates the device and inspects the logged calls, the
 * present parameters and the renderer's state. The cases cover choosing the display size, formats,
 * adapter and vertex processing, the fallbacks when something is refused, the renderer's own
 * resources, and a second creation, which resets the existing device.
 */
#include "device/recording/RecordingDevice.h"
#include "device/recording/RecordingResources.h"
#include "engine/Renderer.h"
#include "engine/StateSwitch.h"
#include "engine/geometry/GeometryBuffer.h"

#include <gtest/gtest.h>

#include <set>

namespace {
int arg(const RecordedCall& call, int index) {
    return static_cast<int>(call.args[static_cast<size_t>(index)]);
}

// The modes differ in size alone; the other fields are the same for each entry.
std::vector<DisplayMode> sizes(std::initializer_list<std::pair<int, int>> list) {
    std::vector<DisplayMode> modes;
    for (auto [w, h] : list)
        modes.push_back({w, h, 60, PixelFormat::X8R8G8B8});
    return modes;
}
} // namespace

TEST(ChooseModeSize, Cases) {
    // A request of 1280 x 1024 takes 1152 x 864 from the unsorted list, the widest mode that is
    // not wider than asked. Of two modes equally wide, the taller wins. With no usable mode the
    // request itself comes back, so the caller gets a size in any case.
    struct Case {
        const char* what;
        std::vector<DisplayMode> modes;
        int width, height, expectedWidth, expectedHeight;
    } cases[] = {
        {"listed exactly", sizes({{640, 480}, {1024, 768}, {1280, 1024}}), 1024, 768, 1024, 768},
        {"largest not wider", sizes({{640, 480}, {1152, 864}, {800, 600}, {1600, 1200}}), 1280,
         1024, 1152, 864},
        {"taller at the same width", sizes({{1024, 600}, {1024, 768}}), 1280, 1024, 1024, 768},
        {"empty list", {}, 800, 600, 800, 600},
        {"nothing small enough", sizes({{1600, 1200}}), 1024, 768, 1024, 768},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        chooseModeSize(c.modes, c.width, c.height, w, h);
        EXPECT_EQ(w, c.expectedWidth) << c.what;
        EXPECT_EQ(h, c.expectedHeight) << c.what;
    }
}

TEST(RendererCreation, WindowModeListsThatAreNoLists) {
    // Both answers come without a list of sizes to choose from, so the unusual 1100 x 700 must
    // reach the window mode unchanged.
    for (WindowModeList answer : {WindowModeList::NoModes, WindowModeList::AnySize}) {
        RecordingDevice device;
        device.setup.windowModeList = answer;
        Renderer renderer(device);
        ASSERT_TRUE(renderer.createDevice(1100, 700, 1));
        // The recorded arguments are width, height, colour depth and full screen. Colour mode 1
        // asks for 16 bits, and the final 1 shows that a renderer is full screen unless told
        // otherwise.
        EXPECT_EQ(device.callsOf(DeviceCall::SetWindowMode).at(0),
                  recorded(DeviceCall::SetWindowMode, 1100, 700, 16, 1));
    }
}

// The mode list holds for a full screen only: a window keeps the size asked
// for, and so does its back buffer.
TEST(RendererCreation, AWindowTakesTheSizeAskedForWhateverTheModes) {
    for (bool fullScreen : {true, false}) {
        SCOPED_TRACE(fullScreen);
        RecordingDevice device;
        device.setup.windowSizes = sizes({{800, 600}, {1024, 768}});
        device.setup.adapterSizes = sizes({{800, 600}, {1024, 768}});
        Renderer renderer(device);
        // Has to be set before createDevice, which picks the size according to it.
        renderer.fullScreen = fullScreen;
        ASSERT_EQ(renderer.createDevice(1280, 1024, 1), 1);
        // No listed mode is 1280 wide, so the full screen falls back to 1024 x 768, the widest
        // that fits.
        const int width = fullScreen ? 1024 : 1280, height = fullScreen ? 768 : 1024;
        EXPECT_EQ(device.callsOf(DeviceCall::SetWindowMode).at(0),
                  recorded(DeviceCall::SetWindowMode, width, height, 16, fullScreen));
        EXPECT_EQ(renderer.screenWidth(), width);
        EXPECT_EQ(device.presentParameters().backBufferWidth, width);
        EXPECT_EQ(device.presentParameters().backBufferHeight, height);
    }
}

TEST(RendererCreation, SixteenBitDeviceWithItsFormatsAndCapabilities) {
    RecordingDevice device;
    device.setup.windowSizes = sizes({{800, 600}, {1024, 768}});
    device.setup.adapterSizes = sizes({{800, 600}, {1024, 768}});
    // These capabilities must be in place before creation, which turns them into the option values
    // checked further down.
    device.setup.caps.maxTextureWidth = 1024;
    device.setup.caps.pixelShaderVersion = shaderVersion(2, 0);
    device.setup.caps.vertexShaderVersion = shaderVersion(2, 0);
    device.setup.caps.maxSimultaneousTextures = 4;
    device.setup.caps.mipMapLodBias = false;
    Renderer renderer(device);
    ASSERT_TRUE(renderer.createDevice(1280, 1024, 1));

    EXPECT_EQ(device.callsOf(DeviceCall::SetWindowMode).at(0),
              recorded(DeviceCall::SetWindowMode, 1024, 768, 16, 1));
    EXPECT_EQ(renderer.screenWidth(), 1024);
    // The back buffer must follow the mode that was chosen, 1024 x 768, and not the 1280 x 1024
    // that was requested.
    const PresentParameters& p = device.presentParameters();
    EXPECT_EQ(p.backBufferWidth, 1024);
    EXPECT_EQ(p.backBufferHeight, 768);
    EXPECT_EQ(p.backBufferFormat, PixelFormat::R5G6B5);
    EXPECT_EQ(p.autoDepthStencilFormat, PixelFormat::D16);
    EXPECT_EQ(p.swapEffect, SwapEffect::Copy);
    EXPECT_TRUE(p.lockableBackBuffer);
    EXPECT_EQ(p.presentationInterval, PresentInterval::One);
    EXPECT_EQ(device.count(DeviceCall::CheckDepthStencilFormat), 0) << "no stencil is asked for";

    // The device's limit replaces the 256 that registerDefaultOptions puts there.
    EXPECT_EQ(renderer.option("Texture : max width"), 1024);
    EXPECT_EQ(renderer.option("Pixel Shaders 2.0"), 1);
    EXPECT_EQ(renderer.option("Hardware VP"), 1);
    EXPECT_EQ(renderer.option("Hardware MipMap"), 0);
    EXPECT_TRUE(renderer.multiTexture());
    // The device reports pixel shader 2.0, and a higher version also satisfies the question for
    // 1.4.
    EXPECT_TRUE(renderer.pixelShader14());
    EXPECT_EQ(device.vertexProcessing(), VertexProcessing::Hardware);

    // The final states of a creation.
    EXPECT_EQ(device.renderState(RenderState::Lighting), 0u);
    EXPECT_EQ(device.renderState(RenderState::ZFunc), stateValue(CompareFunc::LessEqual));
    // Both texture stages are checked, since each has sampler states of its own.
    for (int stage = 0; stage < 2; ++stage) {
        EXPECT_EQ(device.samplerState(stage, SamplerState::MinFilter),
                  stateValue(TextureFilter::Linear));
        EXPECT_EQ(device.samplerState(stage, SamplerState::MagFilter),
                  stateValue(TextureFilter::Linear));
        EXPECT_EQ(device.samplerState(stage, SamplerState::MipFilter),
                  stateValue(TextureFilter::None));
    }
    // The matrix scales by half the screen width, 1024 / 2 = 512, and moves the origin down by
    // half the height, 768 / 2 = 384.
    EXPECT_EQ(renderer.viewportMatrix().m[0][0], 512);
    EXPECT_EQ(renderer.viewportMatrix().m[3][1], 384);
    EXPECT_EQ(firstRenderer(), &renderer);
}

TEST(RendererCreation, OwnResourcesBlackTextureAndSmallBuffers) {
    RecordingDevice device;
    // With the preferred 16-bit format refused, the black texture has to come out in X1R5G5B5 and
    // still be created.
    device.setup.refusedTextureFormats = {PixelFormat::R5G6B5};
    Renderer renderer(device);
    ASSERT_TRUE(renderer.createDevice(1024, 768, 1));
    // The cast reaches the recording type, which exposes the stored bytes; it gives null if the
    // renderer has no texture.
    auto* black = dynamic_cast<RecordedTexture*>(renderer.blackTexture());
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(black->levelDescription(0).format, PixelFormat::X1R5G5B5);
    EXPECT_EQ(black->levelDescription(0).width, 16);
    for (uint8_t byte : black->levelBytes(0))
        ASSERT_EQ(byte, 0);
    ASSERT_NE(renderer.texturedQuadBuffer(), nullptr);
    // In Direct3D's vertex format bits 0x142 means position, diffuse colour and one set of texture
    // coordinates: 12 + 4 + 8 = 24 bytes, so four corners take 96. Without the coordinates, 0x42
    // needs 16 bytes a vertex and 64 in all.
    EXPECT_EQ(renderer.texturedQuadBuffer()->sizeInBytes(), 96);
    EXPECT_EQ(renderer.texturedQuadBuffer()->fvf(), 0x142u);
    EXPECT_EQ(renderer.colouredQuadBuffer()->sizeInBytes(), 64);
    EXPECT_EQ(renderer.colouredQuadBuffer()->fvf(), 0x42u);
    EXPECT_EQ(renderer.texturedQuadBuffer()->pool(), Pool::Managed);
    ASSERT_NE(renderer.dynamicBuffer(), nullptr);
    EXPECT_TRUE(renderer.dynamicBuffer()->ready());
    EXPECT_EQ(renderer.dynamicBuffer()->vertexCount(), 20000);
    EXPECT_EQ(renderer.dynamicBuffer()->indexCount(), 20000);
    EXPECT_EQ(renderer.dynamicBuffer()->fvf(), 0x142u);

    // Called explicitly while the device is still there to be asked: after it no resource may be
    // left, and both the device and the graphics system must be closed.
    renderer.release();
    EXPECT_EQ(device.liveResources(), 0);
    EXPECT_FALSE(device.hasDevice());
    EXPECT_FALSE(device.isOpen());
}

TEST(RendererCreation, ThirtyTwoBitDepthFormatAndPresentationInterval) {
    // The options 1 to 3 wait for that many vertical blanks, while 0 and the out-of-range 4 both
    // present immediately. One case also refuses D32, which moves the depth buffer on to D24X8.
    struct Case {
        int synchro;
        PresentInterval interval;
        bool refuseD32;
        PixelFormat depth;
    } cases[] = {
        {0, PresentInterval::Immediate, false, PixelFormat::D32},
        {1, PresentInterval::One, true, PixelFormat::D24X8},
        {2, PresentInterval::Two, false, PixelFormat::D32},
        {3, PresentInterval::Three, false, PixelFormat::D32},
        {4, PresentInterval::Immediate, false, PixelFormat::D32},
    };
    for (const Case& c : cases) {
        RecordingDevice device;
        if (c.refuseD32)
            device.setup.refusedDepthFormats = {PixelFormat::D32};
        Renderer renderer(device);
        // Set before createDevice, since the interval goes into the parameters the device is
        // created with.
        renderer.setOption("Synchro VBL", c.synchro);
        ASSERT_TRUE(renderer.createDevice(800, 600, 2));
        // Colour mode 2 asks the window for 24 bits, although its back buffer format, X8R8G8B8,
        // takes 32 bits per pixel.
        EXPECT_EQ(device.callsOf(DeviceCall::SetWindowMode).at(0),
                  recorded(DeviceCall::SetWindowMode, 800, 600, 24, 1));
        EXPECT_EQ(device.presentParameters().backBufferFormat, PixelFormat::X8R8G8B8);
        EXPECT_EQ(device.presentParameters().autoDepthStencilFormat, c.depth) << c.synchro;
        EXPECT_EQ(device.presentParameters().presentationInterval, c.interval) << c.synchro;
    }
}

TEST(RendererCreation, SixteenBitFallsBackToX1R5G5B5) {
    RecordingDevice device;
    // Colour mode 1 tries R5G6B5 first; refusing it must lead to the other 16-bit format and not
    // to a failed creation.
    device.setup.refusedDisplayFormats = {PixelFormat::R5G6B5};
    Renderer renderer(device);
    ASSERT_TRUE(renderer.createDevice(800, 600, 1));
    EXPECT_EQ(device.presentParameters().backBufferFormat, PixelFormat::X1R5G5B5);
}

TEST(RendererCreation, VertexProcessingChoice) {
    // Hardware processing needs both the switch and a capable device: shader 3.0 with the switch
    // off stays in software, and so does shader 1.1 with the switch on.
    struct Case {
        int enabling;
        int vertexShader;
        VertexProcessing expected;
    } cases[] = {
        {1, shaderVersion(2, 0), VertexProcessing::Hardware},
        {0, shaderVersion(3, 0), VertexProcessing::Software},
        {1, shaderVersion(1, 1), VertexProcessing::Software},
    };
    for (const Case& c : cases) {
        RecordingDevice device;
        device.setup.caps.vertexShaderVersion = c.vertexShader;
        Renderer renderer(device);
        renderer.setState(StateCategory::HardwareVp, c.enabling);
        ASSERT_TRUE(renderer.createDevice(800, 600, 1));
        EXPECT_EQ(device.vertexProcessing(), c.expected);
        // The renderer's own answer must agree with what the device was really created with.
        EXPECT_EQ(renderer.hardwareVertexProcessing(), c.expected == VertexProcessing::Hardware);
    }
}

TEST(RendererCreation, ReferenceDeviceWhenTheHardwareOneFails) {
    RecordingDevice device;
    // On its own this version would lead to hardware vertex processing, so the software mode
    // checked below comes from the fallback.
    device.setup.caps.vertexShaderVersion = shaderVersion(2, 0);
    device.setup.refusedDeviceTypes = {DeviceType::Hardware};
    Renderer renderer(device);
    ASSERT_TRUE(renderer.createDevice(800, 600, 1));
    auto creations = device.callsOf(DeviceCall::CreateDevice);
    // The refused attempt is logged too: the first entry is the hardware device, the second the
    // reference one.
    ASSERT_EQ(creations.size(), 2u);
    // Argument 0 of a CreateDevice call is the adapter, 1 the device type and 2 the vertex
    // processing.
    EXPECT_EQ(arg(creations[1], 1), static_cast<int>(DeviceType::Reference));
    EXPECT_EQ(arg(creations[1], 2), static_cast<int>(VertexProcessing::Software));
    EXPECT_FALSE(renderer.hardwareVertexProcessing());
}

// A failed creation leaves nothing half made: once the device allows it, the
// next call creates afresh instead of resetting a device that never was.
TEST(RendererCreation, FailuresReturnFalseAndARetryCreatesAfresh) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*arrange)(RecordingDevice::Setup&);
    } cases[] = {
        {"window mode refused", [](RecordingDevice::Setup& s) { s.refuseWindowMode = true; }},
        {"no graphics system", [](RecordingDevice::Setup& s) { s.refuseOpen = true; }},
        {"both device types refused",
         [](RecordingDevice::Setup& s) {
             // Refusing the hardware type alone would not fail, as the renderer then falls back to
             // the reference device.
             s.refusedDeviceTypes = {DeviceType::Hardware, DeviceType::Reference};
         }},
    };
    for (const Case& c : cases) {
        RecordingDevice device;
        c.arrange(device.setup);
        Renderer renderer(device);
        EXPECT_FALSE(renderer.createDevice(800, 600, 1)) << c.what;
        EXPECT_FALSE(renderer.created()) << c.what;
        // A renderer whose creation failed must not be handed out as the first one.
        EXPECT_NE(firstRenderer(), &renderer) << c.what;

        // Back to a setup that refuses nothing, with the log emptied so that the counts below
        // belong to the retry alone.
        device.setup = RecordingDevice::Setup{};
        device.clearCalls();
        EXPECT_TRUE(renderer.createDevice(800, 600, 1)) << c.what;
        EXPECT_TRUE(renderer.created()) << c.what;
        EXPECT_EQ(device.count(DeviceCall::CreateDevice), 1) << c.what;
        // A reset here would mean that the renderer took the failed attempt for an existing
        // device.
        EXPECT_EQ(device.count(DeviceCall::Reset), 0) << c.what;
        EXPECT_NE(renderer.blackTexture(), nullptr) << c.what;
    }
}

TEST(RendererCreation, AdapterIsTheFirstThatAcceptsTheFormat) {
    // `refused` lists the adapters that reject the display format. In the third case 0 and 1 are
    // refused, so the search ends at adapter 2; in the last one nothing is left and it returns to
    // 0.
    struct Case {
        int adapters;
        std::set<int> refused;
        int colorMode;
        int expected;
    } cases[] = {
        {1, {0}, 1, 0},    // a single adapter is taken unasked
        {3, {0}, 2, 1},    // the first that accepts X8R8G8B8
        {3, {0, 1}, 1, 2}, // 16-bit: R5G6B5 or X1R5G5B5
        {2, {0, 1}, 2, 0}, // none accepts: adapter 0
    };
    for (const Case& c : cases) {
        RecordingDevice device;
        device.setup.adapters = c.adapters;
        device.setup.refusedAdapters = c.refused;
        Renderer renderer(device);
        renderer.createDevice(800, 600, c.colorMode);
        EXPECT_EQ(arg(device.callsOf(DeviceCall::CreateDevice).at(0), 0), c.expected) << c.adapters;
    }
}

TEST(RendererCreation, ReCreationResetsWithoutProbingAgain) {
    RecordingDevice device;
    Renderer renderer(device);
    ASSERT_TRUE(renderer.createDevice(800, 600, 1));
    // Set up before the second creation, to see whether light 2 outlives the reset.
    renderer.setPointLight(2, 1, 2, 3, 1, 1, 1, 0.1f, 50);
    renderer.enableLight(2);
    // Drops the calls of the first creation; otherwise its Open, CreateDevice and CreateTexture
    // would be counted below.
    device.clearCalls();
    ASSERT_TRUE(renderer.createDevice(1280, 1024, 1));
    EXPECT_EQ(device.count(DeviceCall::Open), 0);
    EXPECT_EQ(device.count(DeviceCall::CreateDevice), 0);
    EXPECT_EQ(device.count(DeviceCall::DeviceCaps), 0);
    // The textures of the first creation stay in use, so the reset must not create them again.
    EXPECT_EQ(device.count(DeviceCall::CreateTexture), 0);
    ASSERT_EQ(device.count(DeviceCall::Reset), 1);
    EXPECT_EQ(device.presentParameters().backBufferWidth, 1280)
        << "the reset succeeded with the new size";
    // A Direct3D reset discards device states such as enabled lights, so the renderer has to apply
    // them again afterwards.
    EXPECT_TRUE(device.lightEnabled(2));
    // Half of the new width, 1280 / 2: the viewport matrix is rebuilt on a reset too.
    EXPECT_EQ(renderer.viewportMatrix().m[0][0], 640);
}
