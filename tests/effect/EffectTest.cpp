/*
 * Builds effects from small generated texts and checks what they do to a recording device, which
 * stores states and draws for inspection. The helpers nest text from the inside out: a pass goes
 * into a technique, techniques go behind the shared parameter declarations, and the result is
 * compiled into an effect. Tests then pick a technique, set parameters, call begin, select a pass,
 * draw, and in several cases call end, comparing the device with expected values. Other tests stay
 * at the text and look only at technique choice or at error messages.
 */
#include "device/effect/Effect.h"
#include "device/recording/RecordingDevice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The states come first, then bindings that fix the register layout used below: WORLD in c0 to c3,
// colour in c4 and a literal in c5. A vertex shader is always written, with the position in v0 and
// the first texture coordinate in v7, so replacement shader lines must use those registers.
std::string pass(const std::string& states, const std::string& vertex = "m4x4 oPos,v0,c0",
                 const std::string& pixel = "") {
    std::string text =
        "PASS P\n{\n" + states + "\nVertexShaderConstant4[0] = <WORLD>;\n" +
        "VertexShaderConstant1[4] = <colour>;\n" +
        "VertexShaderConstant1[5] = { 0.5f, 0.25f, 2.0f, 1.0f };\n" +
        "VertexShader = decl { } asm {\nvs.1.1\ndcl_position v0\ndcl_texcoord0 v7\n" + vertex +
        "\n};\n";
    // An empty pixel text leaves the whole PixelShader statement out instead of writing an empty
    // shader. The pass then needs no pixel shader version and leaves the device without a pixel
    // shader.
    if (!pixel.empty())
        text += "PixelShader = asm {\nps.1.4\n" + pixel + "\n};\n";
    return text + "}\n";
}

// These three declarations cover the names that the bindings in pass() refer to. Techniques made
// with pass() therefore need this prefix, or creation fails on an unknown parameter.
std::string effectText(const std::string& techniques) {
    return "TEXTURE tex;\nMATRIX WORLD;\nVECTOR colour;\n" + techniques;
}

std::string technique(const std::string& name, const std::string& passes) {
    return "TECHNIQUE " + name + "\n{\n" + passes + "}\n";
}

// Returns null when creation fails, after recording the message as a test failure. EXPECT_TRUE
// does not stop the test, so callers assert the pointer themselves before they use it.
std::unique_ptr<Effect> made(const std::string& text) {
    std::string error;
    std::unique_ptr<Effect> effect = Effect::create(text, error);
    EXPECT_TRUE(effect) << error;
    return effect;
}

// Fields not set here keep the defaults of DeviceCaps. The default vertex shader version has to be
// enough for vs.1.1, since the techniques chosen below each carry such a shader.
DeviceCaps capsWith(int pixelShader, int textures, bool dot3) {
    DeviceCaps caps;
    caps.pixelShaderVersion = pixelShader;
    caps.maxSimultaneousTextures = textures;
    caps.textureOpDotProduct3 = dot3;
    return caps;
}

// Techniques in order of wish: pixel shader, three stages, dot3, plain.
TEST(Effect, ChoosesTheFirstTechniqueTheDeviceCanDraw) {
    // Each technique asks for less than the one before it. "Stages" sets a colour operation in
    // stage 2 and so needs three textures, which a device with two cannot give; "Dot" needs only
    // the dot3 operation.
    auto effect =
        made(effectText(technique("Shader", pass("", "m4x4 oPos,v0,c0", "texld r0, t0")) +
                        technique("Stages", pass("ColorOp[2] = Modulate;\nColorOp[3] = Disable;")) +
                        technique("Dot", pass("ColorOp[0] = DotProduct3;")) +
                        technique("Plain", pass("ColorOp[1] = Disable;\nColorOp[0] = Modulate;"))));
    ASSERT_TRUE(effect);
    const int shaderVersion14 = shaderVersion(1, 4);
    struct Case {
        DeviceCaps caps;
        int first;
        int next; // after the first
    };
    // Taking away one ability at a time moves the first match down by one. With no pixel shader
    // and two textures, techniques 0 and 1 fail, so the search gives 2 and then 3. Without dot3
    // only 3 is left, and the search after it gives -1.
    const Case cases[] = {
        {capsWith(shaderVersion14, 4, true), 0, 1},
        {capsWith(0, 4, true), 1, 2},
        {capsWith(0, 2, true), 2, 3},
        {capsWith(0, 2, false), 3, -1},
    };
    for (const Case& c : cases) {
        // The search starts after the index it is given, so -1 considers technique 0 first.
        EXPECT_EQ(effect->findNextValidTechnique(-1, c.caps), c.first);
        EXPECT_EQ(effect->findNextValidTechnique(c.first, c.caps), c.next);
    }
    DeviceCaps noVertexShaders = capsWith(shaderVersion14, 4, true);
    // pass() writes a vertex shader into every technique, so without vertex shader support even
    // the plain one is refused.
    noVertexShaders.vertexShaderVersion = 0;
    EXPECT_EQ(effect->findNextValidTechnique(-1, noVertexShaders), -1);
}

TEST(Effect, RejectsWhatItCannotBuild) {
    struct Bad {
        std::string text;
        const char* message;
    };
    // Most entries are well formed as text and fail on meaning: an unknown name, a value foreign
    // to its state, an index missing or out of place, or a parameter of the wrong type. A matrix
    // bound at register 94 would take 94 to 97, while the last constant register is 95.
    const Bad cases[] = {
        {effectText(technique("T", pass("Fog = True;"))), "unknown state 'Fog'"},
        {effectText(technique("T", pass("CullMode = Sideways;"))), "cannot be 'Sideways'"},
        {effectText(technique("T", pass("ColorOp = Add;"))), "needs a stage index"},
        {effectText(technique("T", pass("ZEnable[0] = True;"))), "takes no index"},
        {effectText(technique("T", pass("Texture[0] = <WORLD>;"))), "needs a texture parameter"},
        {effectText(technique("T", pass("ZEnable = <colour>;"))), "takes no parameter"},
        {effectText(technique("T", pass("", "m4x4 oPos,v0,c0\nfoo r0"))),
         "unknown instruction 'foo'"},
        {effectText(technique("T", pass("", "m4x4 oPos,v0,c0", "rcp r0, r1"))),
         "unknown instruction"},
        {effectText("TECHNIQUE T { PASS P { VertexShaderConstant1[0] = <nothing>; } }"),
         "no matrix or vector parameter 'nothing'"},
        {effectText("TECHNIQUE T { PASS P { VertexShaderConstant4[94] = <WORLD>; } }"),
         "beyond the registers"},
        {effectText("TECHNIQUE T { PASS P { VertexShader = asm { ps.1.4 }; } }"), "wrong kind"},
    };
    for (const Bad& bad : cases) {
        // A new string for each case keeps an earlier message from satisfying a later check.
        std::string error;
        EXPECT_FALSE(Effect::create(bad.text, error)) << bad.text;
        EXPECT_NE(error.find(bad.message), std::string::npos) << error;
    }
}

// A row-vector matrix goes into its registers by columns, so that m4x4
// computes v * M; vectors and literals go in as they are.
TEST(Effect, FillsConstantRegistersFromParameters) {
    auto effect = made(effectText(technique("T", pass(""))));
    ASSERT_TRUE(effect);
    Matrix4 world;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            world.m[r][c] = static_cast<float>(10 * r + c);
    EXPECT_TRUE(effect->setMatrix("WORLD", world));
    EXPECT_TRUE(effect->setVector("colour", 1, 2, 3, 0));
    // A setter returns false for a parameter of another type as well as for an unknown name. The
    // refused matrix must also leave colour alone, which the check of register 4 confirms.
    EXPECT_FALSE(effect->setMatrix("colour", world));
    EXPECT_FALSE(effect->setVector("tex", 1, 1, 1, 1));
    EXPECT_FALSE(effect->setVector("missing", 1, 1, 1, 1));
    ASSERT_TRUE(effect->setTechnique(0));
    RecordingDevice device;
    // begin returns the number of passes in the chosen technique.
    ASSERT_EQ(effect->begin(device), 1);
    ASSERT_TRUE(effect->pass(device, 0));
    std::vector<ShaderVector> registers;
    effect->constantRegisters(registers);
    EXPECT_EQ(registers[0], (ShaderVector{{0, 10, 20, 30}}));
    EXPECT_EQ(registers[3], (ShaderVector{{3, 13, 23, 33}}));
    EXPECT_EQ(registers[4], (ShaderVector{{1, 2, 3, 0}}));
    EXPECT_EQ(registers[5], (ShaderVector{{0.5f, 0.25f, 2, 1}}));
    // No binding in the pass touches register 6, so it has to equal a default vector rather than
    // hold leftover data.
    EXPECT_EQ(registers[6], (ShaderVector{}));
}

TEST(Effect, PassesGiveTheDeviceTheirStatesAndTheEndTakesThemBack) {
    // The first pass changes one state of many kinds and brings a pixel shader; the second changes
    // only the culling and has no pixel shader. The pair shows both what a pass sets and what it
    // must clear.
    auto effect = made(effectText(technique(
        "T", pass("Texture[0] = <tex>;\nColorOp[0] = Modulate;\nColorArg1[0] = Texture;\n"
                  "AlphaBlendEnable = True;\nDestBlend = One;\nCullMode = Ccw;\nShadeMode = Flat;\n"
                  "StencilPass = Incr;\nTexCoordIndex[1] = 1;",
                  "m4x4 oPos,v0,c0", "texld r0, t0") +
                 pass("CullMode = Cw;"))));
    ASSERT_TRUE(effect);
    RecordingDevice device;
    ASSERT_TRUE(device.open());
    ASSERT_EQ(device.createDevice(0, DeviceType::Hardware, VertexProcessing::Software,
                                  PresentParameters{}),
              DeviceResult::Ok);
    auto owned = device.createTexture(8, 4, 2, 0, PixelFormat::X8R8G8B8, Pool::Managed);
    ASSERT_TRUE(owned);
    // The test keeps ownership through the smart pointer, while the effect and the device are
    // handed only the raw pointer.
    DeviceTexture* texture = owned.get();
    EXPECT_TRUE(effect->setTexture("tex", texture));
    EXPECT_FALSE(effect->setTexture("WORLD", texture));
    effect->setTechnique(0);
    // These values are set before begin because they are what end must restore. They differ from
    // those the passes set, None against Ccw and Cw, and Disable against Modulate, so a missing
    // restore cannot go unnoticed.
    device.setRenderState(RenderState::CullMode, stateValue(CullMode::None));
    device.setTextureStageState(0, TextureStageState::ColorOp, stateValue(TextureOp::Disable));
    ASSERT_EQ(effect->begin(device), 2);
    ASSERT_TRUE(effect->pass(device, 0));
    EXPECT_EQ(device.texture(0), texture);
    EXPECT_EQ(device.textureStageState(0, TextureStageState::ColorOp),
              stateValue(TextureOp::Modulate));
    EXPECT_EQ(device.textureStageState(0, TextureStageState::ColorArg1), TextureArg::Texture);
    EXPECT_EQ(device.textureStageState(1, TextureStageState::TexCoordIndex), 1u);
    EXPECT_EQ(device.renderState(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(device.renderState(RenderState::DestBlend), stateValue(Blend::One));
    EXPECT_EQ(device.renderState(RenderState::CullMode), stateValue(CullMode::CounterClockwise));
    EXPECT_EQ(device.renderState(RenderState::ShadeMode), stateValue(ShadeMode::Flat));
    EXPECT_EQ(device.renderState(RenderState::StencilPass), stateValue(StencilOp::Incr));
    ASSERT_NE(device.pixelShader(), nullptr);
    EXPECT_EQ(device.pixelShader()->code[0].op, Opcode::Texld);
    // Changing pass without calling end in between must still remove the pixel shader of pass 0,
    // because pass 1 names none.
    ASSERT_TRUE(effect->pass(device, 1));
    EXPECT_EQ(device.renderState(RenderState::CullMode), stateValue(CullMode::Clockwise));
    EXPECT_EQ(device.pixelShader(), nullptr);
    // Valid pass indices are 0 and 1 here; one past the last is refused with false.
    EXPECT_FALSE(effect->pass(device, 2));
    // The end puts back what the passes changed, as begin found it.
    effect->end(device);
    EXPECT_EQ(device.renderState(RenderState::CullMode), stateValue(CullMode::None));
    // The test never set this state itself, so end has to bring back the value the device held on
    // its own when begin ran.
    EXPECT_EQ(device.renderState(RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(device.textureStageState(0, TextureStageState::ColorOp),
              stateValue(TextureOp::Disable));
    EXPECT_EQ(device.texture(0), nullptr);
    // After this the effect no longer hands out the texture pointer, so it does not depend on how
    // long the texture lives.
    effect->clearTextures();
    EXPECT_EQ(effect->texture("tex"), nullptr);
}

// The vertex shader runs per vertex; its outputs reach the device clamped
// where a rasteriser clamps (colours) and untouched elsewhere.
// Each blend name of the effect text reaches the device as its own factor.
TEST(Effect, BlendNamesGiveTheirFactors) {
    struct Case {
        const char* source;
        const char* destination;
        Blend sourceFactor, destinationFactor;
    };
    // DestColor and InvDestColor appear in both orders, so each is checked as a source and as a
    // destination factor. The pairs use different factors on the two sides, which exposes a mix-up
    // between the two states.
    const Case cases[] = {
        {"Zero", "One", Blend::Zero, Blend::One},
        {"SrcColor", "InvSrcColor", Blend::SrcColor, Blend::InvSrcColor},
        {"SrcAlpha", "InvSrcAlpha", Blend::SrcAlpha, Blend::InvSrcAlpha},
        {"DestAlpha", "InvDestAlpha", Blend::DestAlpha, Blend::InvDestAlpha},
        {"DestColor", "InvDestColor", Blend::DestColor, Blend::InvDestColor},
        {"InvDestColor", "DestColor", Blend::InvDestColor, Blend::DestColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " " + c.destination);
        // Effect and device are made anew for each pair, so no factor can remain from the previous
        // one.
        auto effect =
            made(effectText(technique("T", pass(std::string("SrcBlend = ") + c.source +
                                                ";\nDestBlend = " + c.destination + ";"))));
        ASSERT_TRUE(effect);
        RecordingDevice device;
        ASSERT_TRUE(device.open());
        ASSERT_EQ(device.createDevice(0, DeviceType::Hardware, VertexProcessing::Software,
                                      PresentParameters{}),
                  DeviceResult::Ok);
        effect->setTechnique(0);
        ASSERT_EQ(effect->begin(device), 1);
        ASSERT_TRUE(effect->pass(device, 0));
        EXPECT_EQ(device.renderState(RenderState::SrcBlend), stateValue(c.sourceFactor));
        EXPECT_EQ(device.renderState(RenderState::DestBlend), stateValue(c.destinationFactor));
        effect->end(device);
    }
}

TEST(Effect, DrawShadesEveryVertexIntoClipSpace) {
    // The shader writes three kinds of output: a transformed position, a colour that leaves the
    // range 0 to 1, and texture coordinates, of which oT1 gets only z and w.
    auto effect = made(effectText(technique(
        "T", pass("", "m4x4 oPos,v0,c0\nmul oD0, v7.xyxy, c4\nmov oT0, v7\nmov oT1.zw, c5"))));
    ASSERT_TRUE(effect);
    Matrix4 world;
    world.translate(1, 2, 3);
    effect->setMatrix("WORLD", world);
    effect->setVector("colour", 4, -1, 0.5f, 0);
    effect->setTechnique(0);
    RecordingDevice device;
    effect->begin(device);
    device.setup.caps = DeviceCaps{};
    PresentParameters parameters;
    ASSERT_TRUE(device.open());
    ASSERT_EQ(device.createDevice(0, DeviceType::Hardware, VertexProcessing::Software, parameters),
              DeviceResult::Ok);
    ASSERT_TRUE(effect->pass(device, 0));
    // The draw reads these vertices as raw bytes, so the field order has to match the layout
    // requested below: position, packed colour, then one pair of texture coordinates.
    struct Vertex {
        float x, y, z;
        uint32_t colour;
        float u, v;
    };
    const Vertex vertices[3] = {{0, 0, 0, 0, 0.5f, 0.25f}, {1, 0, 0, 0, 1, 1}, {0, 1, 0, 0, 0, 0}};
    EffectVertices input{reinterpret_cast<const uint8_t*>(vertices), 3,
                         fvfLayout(Fvf::Xyz | Fvf::Diffuse | Fvf::Tex1)};
    const uint16_t indices[3] = {0, 1, 2};
    ASSERT_EQ(effect->drawIndexed(device, input, indices, 3), DeviceResult::Ok);
    ASSERT_EQ(device.lastClipVertices().size(), 3u);
    // The second vertex (1, 0, 0) gets w = 1 and moves by (1, 2, 3) to (2, 2, 3, 1). Its texture
    // coordinates are (1, 1), so the product with colour is (4, -1, 0.5, 0), which is clamped to
    // (1, 0, 0.5, 0).
    const ClipVertex& second = device.lastClipVertices()[1];
    EXPECT_EQ((std::vector<float>(second.position, second.position + 4)),
              (std::vector<float>{2, 2, 3, 1}));
    EXPECT_EQ((std::vector<float>(second.diffuse, second.diffuse + 4)),
              (std::vector<float>{1, 0, 0.5f, 0}));
    // Two stored texture coordinates are filled up with 0 and 1, giving (0.5, 0.25, 0, 1). In the
    // second set only z and w come from c5, and the unwritten x and y read as 0.
    const ClipVertex& first = device.lastClipVertices()[0];
    EXPECT_EQ((std::vector<float>(first.texCoords[0], first.texCoords[0] + 4)),
              (std::vector<float>{0.5f, 0.25f, 0, 1}));
    EXPECT_EQ((std::vector<float>(first.texCoords[1], first.texCoords[1] + 4)),
              (std::vector<float>{0, 0, 2, 1}));
    EXPECT_EQ(device.lastClipIndices(), (std::vector<uint16_t>{0, 1, 2}));

    // Index 3 equals the vertex count and is the first one out of range. The whole draw is refused
    // before anything reaches the device.
    const uint16_t outside[3] = {0, 1, 3};
    device.clearCalls();
    EXPECT_EQ(effect->drawIndexed(device, input, outside, 3), DeviceResult::InvalidCall);
    EXPECT_EQ(device.count(DeviceCall::DrawClipSpace), 0);
}

// Passes with the same vertex shader may share its results, but never once
// the constants, the vertices or the shader differ.
TEST(Effect, ShadedVerticesAreNeverTakenFromAnotherDraw) {
    // The first two passes have identical shader text. The third adds a line that overwrites oT0
    // with v7 + c4, so u of the second vertex becomes 1 + 10 = 11 while its position stays the
    // same.
    const std::string same = "m4x4 oPos,v0,c0\nmov oT0, v7";
    auto effect = made(effectText(
        technique("T", pass("", same) + pass("", same) + pass("", same + "\nadd oT0, v7, c4"))));
    ASSERT_TRUE(effect);
    effect->setTechnique(0);
    effect->setVector("colour", 10, 20, 0, 0);
    RecordingDevice device;
    PresentParameters parameters;
    ASSERT_TRUE(device.open());
    ASSERT_EQ(device.createDevice(0, DeviceType::Hardware, VertexProcessing::Software, parameters),
              DeviceResult::Ok);
    struct Vertex {
        float x, y, z, u, v;
    };
    Vertex vertices[3] = {{0, 0, 0, 0.5f, 0.25f}, {1, 2, 3, 1, 1}, {0, 1, 0, 0, 0}};
    EffectVertices input{reinterpret_cast<const uint8_t*>(vertices), 3,
                         fvfLayout(Fvf::Xyz | Fvf::Tex1)};
    const uint16_t indices[3] = {0, 1, 2};
    // Each step changes one thing against the step before it: the pass, the matrix or the vertex
    // data. Moving x from 5 to 7 must turn clip x from 6 into 8, and the last steps switch between
    // shaders with all else equal.
    struct Step {
        int pass;
        float moveX;     // the world's translation along x
        float vertexY;   // the second vertex's y
        float expectedX; // the second vertex's clip x
        float expectedY; // and y
        float expectedU; // and texture u
    } steps[] = {
        {0, 5, 2, 6, 2, 1},    {1, 5, 2, 6, 2, 1},   {1, 7, 2, 8, 2, 1},    {1, 7, -4, 8, -4, 1},
        {2, 7, -4, 8, -4, 11}, {0, 7, -4, 8, -4, 1}, {2, 7, -4, 8, -4, 11},
    };
    effect->begin(device);
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << "pass " << step.pass << " x " << step.moveX);
        Matrix4 world;
        world.translate(step.moveX, 0, 0);
        effect->setMatrix("WORLD", world);
        // The vertex is edited in place, so the pointer and count given to the draw stay the same.
        // Reusing results because the address matches would return the old y of 2 instead of -4.
        vertices[1].y = step.vertexY;
        ASSERT_TRUE(effect->pass(device, step.pass));
        ASSERT_EQ(effect->drawIndexed(device, input, indices, 3), DeviceResult::Ok);
        const ClipVertex& second = device.lastClipVertices()[1];
        EXPECT_EQ(second.position[0], step.expectedX);
        EXPECT_EQ(second.position[1], step.expectedY);
        EXPECT_EQ(second.texCoords[0][0], step.expectedU);
    }
    effect->end(device);
}

// Triangles with two corners at one point cover no pixel and are left
// out; the others reach the device in their order.
TEST(Effect, DrawLeavesOutTrianglesThatCoverNothing) {
    auto effect = made(effectText(technique("T", pass(""))));
    ASSERT_TRUE(effect);
    effect->setTechnique(0);
    // The matrix has to keep the distinct points apart, since a matrix that moved them to one
    // place would make every triangle drop out.
    effect->setMatrix("WORLD", Matrix4{});
    RecordingDevice device;
    PresentParameters parameters;
    ASSERT_TRUE(device.open());
    ASSERT_EQ(device.createDevice(0, DeviceType::Hardware, VertexProcessing::Software, parameters),
              DeviceResult::Ok);
    effect->begin(device);
    ASSERT_TRUE(effect->pass(device, 0));
    // Vertices 3 and 4 share the place of 1; 5 differs from it in w alone.
    const float vertices[6][4] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1},
                                  {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 2}};
    // This layout supplies all four position components, which lets the w of vertex 5 reach the
    // shader instead of being filled in as 1.
    EffectVertices input{reinterpret_cast<const uint8_t*>(vertices), 6, fvfLayout(Fvf::XyzRhw)};
    // Corners are compared by position, not only by index: 0, 1, 3 is dropped because 3 lies on 1,
    // yet 0, 1, 5 stays because w differs. Reversed winding is kept, and in 0, 1, 2, 3 the last
    // index completes no triangle and is ignored.
    struct Case {
        std::vector<uint16_t> indices;
        std::vector<uint16_t> drawn; // empty: no draw at all
    } cases[] = {
        {{0, 1, 2, 2, 1, 0}, {0, 1, 2, 2, 1, 0}},
        {{0, 1, 1, 0, 1, 2}, {0, 1, 2}},
        {{0, 1, 3, 0, 2, 4, 2, 0, 1, 3, 0, 1}, {0, 2, 4, 2, 0, 1}},
        {{4, 1, 2, 0, 0, 2, 1, 3, 4}, {}},
        {{0, 1, 2, 3}, {0, 1, 2}},
        {{0, 1, 5}, {0, 1, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.indices));
        // The log is emptied for each case, so the count below belongs to this draw alone.
        device.clearCalls();
        EXPECT_EQ(effect->drawIndexed(device, input, c.indices.data(),
                                      static_cast<int>(c.indices.size())),
                  DeviceResult::Ok);
        // When every triangle is left out the call still succeeds, but the device gets no draw at
        // all.
        ASSERT_EQ(device.count(DeviceCall::DrawClipSpace), c.drawn.empty() ? 0 : 1);
        if (!c.drawn.empty()) {
            EXPECT_EQ(device.lastClipIndices(), c.drawn);
        }
    }
    effect->end(device);
}

} // namespace
