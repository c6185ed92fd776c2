/*
 * Checks geometry buffers from their flags, through the bytes they store, to the calls a draw
 * makes on a recording device. Buffers are filled by hand or from a small cube mesh, then locked
 * again and read field by field at byte offsets, so a change of vertex layout has to be followed
 * in those offsets. Draw tests clear the recorded calls once the buffers exist, then look at the
 * calls and device states that the draw leaves. The tests on shadows and edges also depend on the
 * cube's outward face normals.
 */
#include "engine/geometry/GeometryBuffer.h"
#include "RendererFixture.h"
#include "engine/EngineLog.h"
#include "engine/StateSwitch.h"
#include "engine/geometry/GeometryDraw.h"
#include "engine/scene/MeshData.h"
#include "engine/texture/TextureManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

namespace {

using namespace GeometryFlags;

// A cube of side 1 centred on centre: 8 shared vertices, 12 triangles, face
// normals pointing out.
MeshData cube(Vector3 centre) {
    MeshData mesh;
    mesh.allocate(8, 12);
    // The bits of i choose the side on each axis: bit 0 for x, bit 1 for y, bit 2 for z. Vertex 5
    // (binary 101) is thus (0.5, -0.5, 0.5) from the centre and vertex 7 has all three positive;
    // tests below rely on both.
    for (int i = 0; i < 8; ++i)
        mesh.vertices[i].position =
            centre + Vector3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
    // Each row goes round one side of the cube, and setQuad turns it into the triangles 2q and 2q
    // + 1. The rows need not agree on a winding, as the loop below settles it.
    const int quads[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (int q = 0; q < 6; ++q)
        mesh.setQuad(2 * q, quads[q][0], quads[q][1], quads[q][2], quads[q][3]);
    mesh.linkFaces();
    mesh.computeNormals(-1);
    for (MeshFace& face : mesh.faces) {
        Vector3 middle =
            (face.corners[0]->position + face.corners[1]->position + face.corners[2]->position) *
            (1.0f / 3);
        // A cube is convex, so the way from its centre to the middle of a face points outwards. A
        // normal against that direction means the winding is reversed, and exchanging two corners
        // turns it round.
        if (dot(face.normal, middle - centre) < 0)
            std::swap(face.indices[1], face.indices[2]);
    }
    // The swap touches the indices only. Links and normals still describe the old winding until
    // both are made again, in this order.
    mesh.linkFaces();
    mesh.computeNormals(-1);
    return mesh;
}

// Copies the whole vertex buffer out, so that the lock is already released when a test compares. A
// failed lock gives an empty vector.
std::vector<uint8_t> vertexBytes(GeometryBuffer& buffer) {
    void* data = nullptr;
    std::vector<uint8_t> bytes;
    if (buffer.vertexBuffer()->lock(0, 0, &data, LockFlags::ReadOnly)) {
        auto* begin = static_cast<uint8_t*>(data);
        bytes.assign(begin, begin + buffer.vertexBuffer()->sizeInBytes());
        buffer.vertexBuffer()->unlock();
    }
    return bytes;
}

// Reads all indexCount() entries the buffer has room for, even when drawIndexCount says that fewer
// are drawn.
std::vector<uint16_t> indices(GeometryBuffer& buffer) {
    void* data = nullptr;
    std::vector<uint16_t> out;
    if (buffer.indexBuffer()->lock(0, 0, &data, LockFlags::ReadOnly)) {
        auto* begin = static_cast<uint16_t*>(data);
        out.assign(begin, begin + buffer.indexCount());
        buffer.indexBuffer()->unlock();
    }
    return out;
}

// Copying with memcpy avoids reading a T through a byte pointer that may not be aligned for it.
// The offset is not checked: offset + sizeof(T) must lie within the bytes.
template <class T> T fieldAt(const std::vector<uint8_t>& bytes, size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// Works for each format used here because the position comes first in the vertex, as three floats.
Vector3 positionAt(const std::vector<uint8_t>& bytes, const GeometryBuffer& buffer, int i) {
    size_t at = size_t(i) * buffer.stride();
    return {fieldAt<float>(bytes, at), fieldAt<float>(bytes, at + 4),
            fieldAt<float>(bytes, at + 8)};
}

using Geometry = RendererFixture;

TEST(GeometryFormatTest, FlagsGiveTheFormatCodeAndVertexSize) {
    namespace F = GeometryFormat;
    struct Case {
        int flags, code, size;
    };
    // Sizes add up from the parts: position 12, colour 4, normal 12, 8 for each pair of
    // coordinates. Coloured is 12 + 4 = 16 and Lit is 12 + 12 + 8 = 32. Skinning adds 20 to each.
    // FourTextures has no effect beside ThreeTextures until Normals joins them, which takes the
    // size from 40 to 60.
    const Case cases[] = {
        {0, F::Plain, 24},
        {Colour | 1, F::Coloured, 16},
        {135, F::ColouredTextured, 24},
        {143, F::Lit, 32},
        {141, F::Lit, 32},
        {kPlanarShadowFlags, F::Plain, 24},
        {TwoTextures | CopyUv, F::TwoTextures, 32},
        {SwappedTextures, F::SwappedTextures, 32},
        {ThreeTextures, F::ThreeTextures, 40},
        {ThreeTextures | FourTextures, F::ThreeTextures, 40},
        {ThreeTextures | Normals | FourTextures, F::LitFourTextures, 60},
        {Skinned | CopyUv | GeometryFlags::Texture | Colour, F::SkinnedOffset + F::ColouredTextured,
         44},
        {Skinned | Colour, F::SkinnedOffset + F::Coloured, 36},
        {Skinned | Normals, F::SkinnedOffset + F::Lit, 52},
        {Skinned | ThreeTextures, F::SkinnedOffset + F::ThreeTextures, 60},
        {Skinned | ThreeTextures | Normals | FourTextures, F::SkinnedOffset + F::LitFourTextures,
         80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        int code = geometryFormatCode(c.flags);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(fvfStride(geometryFormatFvf(code)), c.size);
    }
}

// The codes are what the engine log and the effects' callers see.
TEST(GeometryFormatTest, NamesKeepTheirCodes) {
    namespace F = GeometryFormat;
    // The numbers are written out so that renumbering a constant fails here. SkinnedOffset is
    // added to a base code: a skinned Coloured buffer has 32 + 2 = 34.
    const std::pair<int, int> names[] = {{F::Plain, 0},           {F::Textured, 1},
                                         {F::Coloured, 2},        {F::ColouredTextured, 3},
                                         {F::TwoTextures, 4},     {F::Lit, 5},
                                         {F::SwappedTextures, 6}, {F::ThreeTextures, 7},
                                         {F::LitFourTextures, 9}, {F::SkinnedOffset, 32}};
    for (auto [name, code] : names)
        EXPECT_EQ(name, code);
}

TEST_F(Geometry, SoftwareBuffersAreManagedWithWhiteColoursAndZeroSkinning) {
    TempDir directory;
    restartEngineLog();
    setEngineLogEnabled(true);
    GeometryBuffer buffer(Skinned | CopyUv | GeometryFlags::Texture | Colour, &renderer);
    ASSERT_TRUE(buffer.create(4, 6));
    // Logging stops before the file is read, so that nothing more is added to it.
    setEngineLogEnabled(false);
    std::ifstream log("lib3d_log.txt");
    std::string line;
    std::getline(log, line);
    // The format appears as 3, the code of ColouredTextured without the skinning offset of 32; the
    // skinning shows separately as blend=1.
    EXPECT_EQ(line, "nv=4 blend=1 temp=3");
    auto created = device.callsOf(DeviceCall::CreateVertexBuffer);
    ASSERT_FALSE(created.empty());
    EXPECT_EQ(created.back().args[1], 4 * 44);
    EXPECT_EQ(created.back().args[2], int64_t(Usage::None));
    EXPECT_EQ(created.back().args[4], int64_t(Pool::Managed));
    // Takes the field offsets from the buffer's own format, so only the vertex size of 44 is fixed
    // by hand.
    FvfLayout layout = fvfLayout(buffer.fvf());
    std::vector<uint8_t> bytes = vertexBytes(buffer);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(fieldAt<uint32_t>(bytes, i * 44 + layout.diffuse), 0xFFFFFFFFu);
        EXPECT_EQ(fieldAt<uint32_t>(bytes, i * 44 + layout.blendIndices), 0u);
        EXPECT_EQ(fieldAt<float>(bytes, i * 44 + layout.blendWeights), 0.0f);
    }
    // A new buffer draws all its indices until a caller lowers the count.
    EXPECT_EQ(buffer.drawIndexCount, 6);
}

TEST_F(Geometry, BuffersRefuseMoreVerticesThanSixteenBitIndicesName) {
    GeometryBuffer buffer(Colour, &renderer);
    // A 16-bit index names vertices 0 to 65535, which is 65536 of them, so 65537 is the first
    // count that must be refused. Drawing the refused buffer must then do nothing.
    EXPECT_FALSE(buffer.create(65537, 3));
    EXPECT_FALSE(buffer.ready());
    device.clearCalls();
    drawGeometry(renderer, buffer);
    EXPECT_EQ(device.count(DeviceCall::DrawIndexedPrimitive), 0);
}

TEST(GeometryResetTest, HardwareBuffersComeBackAfterAReset) {
    RecordingDevice device;
    // The capability has to be raised before createDevice, which decides on hardware vertex
    // processing. That is why this test has its own device and renderer instead of the fixture's.
    device.setup.caps.vertexShaderVersion = shaderVersion(2, 0);
    Renderer renderer{device};
    ASSERT_TRUE(renderer.createDevice(1024, 768, 1));
    ASSERT_TRUE(renderer.hardwareVertexProcessing());
    GeometryBuffer buffer(Colour, &renderer);
    // Forgets the buffers the renderer made for itself, so that the first recorded creation below
    // is that of buffer.
    device.clearCalls();
    ASSERT_TRUE(buffer.create(3, 3));
    GeometryBuffer tween(Tweened | Normals, &renderer);
    ASSERT_TRUE(tween.create(3, 3));
    // Stream 1 is the tween target. It is written here to show that a reset restores the second
    // stream too, not just the main one.
    ASSERT_TRUE(tween.lockVertices(1));
    tween.setNormal(0, 0, 0, -1);
    tween.unlockVertices();
    auto created = device.callsOf(DeviceCall::CreateVertexBuffer).front();
    // Direct3D loses resources of the default pool on a reset, so contents that survive must be
    // written back from a copy kept elsewhere.
    EXPECT_EQ(created.args[2], int64_t(Usage::Dynamic | Usage::WriteOnly));
    EXPECT_EQ(created.args[4], int64_t(Pool::Default));
    ASSERT_TRUE(buffer.lockVertices());
    buffer.setPosition(2, 1, 2, 3);
    buffer.setColour(2, 1, 0, 0);
    buffer.unlockVertices();
    ASSERT_TRUE(buffer.lockIndices());
    buffer.setFace(0, 2, 1, 0);
    buffer.unlockIndices();

    device.setup.cooperativeLevel = DeviceResult::DeviceNotReset;
    // The frame in which the device is found lost is not drawn: beginFrame resets the device and
    // returns false. The level being Ok afterwards shows that the reset took place inside this
    // call.
    EXPECT_FALSE(renderer.beginFrame());
    EXPECT_EQ(device.setup.cooperativeLevel, DeviceResult::Ok);
    ASSERT_TRUE(buffer.ready());
    std::vector<uint8_t> bytes = vertexBytes(buffer);
    Vector3 p = positionAt(bytes, buffer, 2);
    EXPECT_EQ(p.z, 3);
    // Vertex 2 starts at 2 * 16 and its colour follows the 12 bytes of position. Setting (1, 0, 0)
    // without an alpha gives opaque red.
    EXPECT_EQ(fieldAt<uint32_t>(bytes, 2 * 16 + 12), 0xFFFF0000u);
    EXPECT_EQ(indices(buffer), (std::vector<uint16_t>{2, 1, 0}));
    void* data = nullptr;
    ASSERT_TRUE(tween.tweenBuffer()->lock(0, 0, &data, LockFlags::ReadOnly));
    // Float 5 is the z of the first vertex's normal: floats 0 to 2 are the position, 3 to 5 the
    // normal.
    EXPECT_EQ(static_cast<float*>(data)[5], -1);
    tween.tweenBuffer()->unlock();
}

TEST_F(Geometry, TheRegistryHoldsEachLiveBufferOnce) {
    // The renderer may own registered buffers of its own, so the test compares with the count it
    // starts from, not with zero.
    size_t before = geometryBufferRegistry().size();
    {
        GeometryBuffer buffer(Colour, &renderer);
        buffer.create(3, 3);
        // Creating again replaces the contents of the same object, which must not enter the
        // registry a second time. Leaving the scope must take it out.
        buffer.create(6, 6);
        EXPECT_EQ(geometryBufferRegistry().size(), before + 1);
    }
    EXPECT_EQ(geometryBufferRegistry().size(), before);
}

TEST_F(Geometry, BuildFromMeshCopiesWhatTheFlagsAsk) {
    MeshData mesh = cube({0, 0, 0});
    mesh.vertices[5].uv[0] = {0.25f, 0.75f};
    mesh.vertices[5].colour[0] = 0;
    mesh.vertices[5].colour[3] = 0.5f;
    Matrix4 moved;
    moved.translate(10, 0, 0);
    // Moves the transformed positions and leaves the mesh's own ones alone. The two buffers below
    // show the difference: with the Transformed flag vertex 5 has x = 10.5, without it x = 0.5.
    mesh.transformMesh(moved, Matrix4{});

    GeometryBuffer lit(143 | Transformed, &renderer);
    ASSERT_TRUE(buildFromMesh(lit, mesh));
    EXPECT_EQ(lit.indexCount(), 36);
    std::vector<uint8_t> bytes = vertexBytes(lit);
    EXPECT_FLOAT_EQ(positionAt(bytes, lit, 5).x, 10.5f);
    EXPECT_FLOAT_EQ(fieldAt<float>(bytes, 5 * 32 + 24), 0.25f); // uv after the normal
    Vector3 normal = normalized(mesh.vertices[5].normal);
    // The mesh normal is normalised for the comparison because the buffer stores it at unit
    // length.
    EXPECT_FLOAT_EQ(fieldAt<float>(bytes, 5 * 32 + 12), normal.x);
    std::vector<uint16_t> built = indices(lit);
    // Index 3 opens the second triangle, so this checks that faces are written in mesh order,
    // three indices each.
    EXPECT_EQ(built[3], mesh.faces[1].indices[0]);

    GeometryBuffer shaded(kPlanarShadowFlags, &renderer);
    ASSERT_TRUE(buildFromMesh(shaded, mesh));
    bytes = vertexBytes(shaded);
    EXPECT_FLOAT_EQ(positionAt(bytes, shaded, 5).x, 0.5f);
    // The colour is packed ARGB: alpha 0.5 * 255 = 127.5 is cut down to 0x7F, red is the 0 set
    // above, green and blue are full.
    EXPECT_EQ(fieldAt<uint32_t>(bytes, 5 * 24 + 12), 0x7F00FFFFu);

    // Texture without CopyUv: each face corner's uv lands on its vertex.
    GeometryBuffer corners(GeometryFlags::Texture | Colour, &renderer);
    ASSERT_TRUE(buildFromMesh(corners, mesh));
    bytes = vertexBytes(corners);
    // The cube's faces share vertices, so a later face overwrites the coordinates an earlier one
    // put there. Only the last face is sure to find its own values in the buffer.
    const MeshFace& last = mesh.faces[11];
    EXPECT_FLOAT_EQ(fieldAt<float>(bytes, last.indices[2] * 24 + 16), last.uv[2].u);
    EXPECT_FLOAT_EQ(fieldAt<float>(bytes, last.indices[2] * 24 + 20), last.uv[2].v);
}

TEST_F(Geometry, ShadowEdgesOfACubeAreEighteenQuadsWithBothFaceNormals) {
    MeshData mesh = cube({0, 0, 0});
    GeometryBuffer edges(Normals | CopyUv | GeometryFlags::Texture, &renderer);
    ASSERT_TRUE(buildShadowEdges(edges, mesh));
    // The 12 triangles have 36 sides, each shared by two, which makes 18 edges: 12 of the cube and
    // 6 diagonals. With 4 vertices and 6 indices per edge that gives 72 and 108.
    EXPECT_EQ(edges.vertexCount(), 72);
    EXPECT_EQ(edges.indexCount(), 108);
    EXPECT_EQ(device.callsOf(DeviceCall::CreateVertexBuffer).back().args[4],
              int64_t(Pool::Managed));
    std::vector<uint8_t> bytes = vertexBytes(edges);
    std::vector<uint16_t> built = indices(edges);
    for (int k = 0; k < 18; ++k) {
        SCOPED_TRACE(k);
        // The corners of an edge quad run a, b, b, a. Both pairs lie at the same place, so the
        // quad has no area until something moves its two sides apart; what differs between the
        // sides is the normal.
        Vector3 a = positionAt(bytes, edges, 4 * k), b = positionAt(bytes, edges, 4 * k + 1);
        Vector3 b2 = positionAt(bytes, edges, 4 * k + 2), a2 = positionAt(bytes, edges, 4 * k + 3);
        EXPECT_EQ((a - a2).length(), 0);
        EXPECT_EQ((b - b2).length(), 0);
        float length = (b - a).length();
        // A cube edge has length 1, the diagonal of a side the square root of 2.
        EXPECT_TRUE(std::fabs(length - 1) < 1e-5f || std::fabs(length - std::sqrt(2.0f)) < 1e-5f)
            << length;
        EXPECT_FLOAT_EQ(fieldAt<float>(bytes, (4 * k + 2) * 32 + 24), 1); // u of the third corner
        // The two normals are those of the edge's two faces: perpendicular
        // on cube edges, equal on the quad diagonals.
        Vector3 n0(fieldAt<float>(bytes, 4 * k * 32 + 12), fieldAt<float>(bytes, 4 * k * 32 + 16),
                   fieldAt<float>(bytes, 4 * k * 32 + 20));
        Vector3 n1(fieldAt<float>(bytes, (4 * k + 3) * 32 + 12),
                   fieldAt<float>(bytes, (4 * k + 3) * 32 + 16),
                   fieldAt<float>(bytes, (4 * k + 3) * 32 + 20));
        float d = dot(n0, n1);
        EXPECT_TRUE(std::fabs(d) < 1e-5f || std::fabs(d - 1) < 1e-5f) << d;
        // The fifth index of each group belongs to the quad's second triangle and names its third
        // corner.
        EXPECT_EQ(built[6 * k + 4], 4 * k + 2);
    }
}

TEST_F(Geometry, DrawGeometrySetsTheFormatTheMaterialAndOneIndexedDraw) {
    GeometryBuffer plain(Colour | 1, &renderer);
    ASSERT_TRUE(plain.create(3, 3));
    GeometryBuffer lit(141, &renderer);
    ASSERT_TRUE(lit.create(4, 6));
    // Less than the 6 indices created, so the draw below must send one triangle and not two.
    lit.drawIndexCount = 3;
    GeometryBuffer layered(ThreeTextures, &renderer);
    ASSERT_TRUE(layered.create(3, 3));

    device.clearCalls();
    drawGeometry(renderer, plain);
    EXPECT_EQ(device.renderState(RenderState::VertexBlend), stateValue(VertexBlend::Disable));
    // A format without coordinates has to unbind the texture of stage 0, or the one left from an
    // earlier draw would still apply.
    EXPECT_EQ(device.callsOf(DeviceCall::SetTexture).at(0), recorded(DeviceCall::SetTexture, 0, 0));
    EXPECT_EQ(device.currentFvf(), Fvf::Xyz | Fvf::Diffuse);
    EXPECT_EQ(device.callsOf(DeviceCall::SetStreamSource).back().args[3], 16);
    // The last four numbers are the lowest vertex index, the vertex count, the first index and the
    // number of triangles.
    EXPECT_EQ(device.callsOf(DeviceCall::DrawIndexedPrimitive).back(),
              recorded(DeviceCall::DrawIndexedPrimitive, int64_t(PrimitiveType::TriangleList), 0, 0,
                       3, 0, 1));
    EXPECT_EQ(device.count(DeviceCall::SetMaterial), 0);

    device.clearCalls();
    drawGeometry(renderer, lit);
    // For a textured format the choice of texture is left to the caller, so the draw must not
    // touch it.
    EXPECT_EQ(device.count(DeviceCall::SetTexture), 0);
    ASSERT_EQ(device.count(DeviceCall::SetMaterial), 1);
    EXPECT_EQ(device.material().power, 20);
    EXPECT_EQ(device.material().diffuse.g, 1);
    EXPECT_EQ(device.material().emissive.r, 0);
    EXPECT_EQ(device.callsOf(DeviceCall::DrawIndexedPrimitive).back().args[5], 1);
    EXPECT_EQ(device.textureStageState(0, TextureStageState::ColorOp),
              stateValue(TextureOp::Modulate));
    EXPECT_EQ(device.textureStageState(0, TextureStageState::AlphaArg2), TextureArg::Diffuse);

    // The operation set here must outlast the draw: a layered format prepares stage 1 but keeps
    // the caller's choice for stage 0.
    renderer.setState(StateCategory::Stage0, StateSetting::TextureAdd);
    drawGeometry(renderer, layered);
    EXPECT_EQ(device.samplerState(1, SamplerState::AddressU), stateValue(TextureAddress::Wrap));
    EXPECT_EQ(device.samplerState(1, SamplerState::MipFilter), stateValue(TextureFilter::None));
    EXPECT_EQ(device.textureStageState(0, TextureStageState::ColorOp), stateValue(TextureOp::Add));
}

TEST_F(Geometry, TweenedBuffersDrawTwoStreamsThroughADeclaration) {
    GeometryBuffer tween(Tweened | Normals | CopyUv | GeometryFlags::Texture, &renderer);
    ASSERT_TRUE(tween.create(3, 3));
    ASSERT_TRUE(tween.tweened());
    ASSERT_NE(tween.tweenBuffer(), nullptr);
    const std::vector<VertexElement>& elements = tween.tweenDeclaration()->elements();
    // Three elements for each stream: position, normal and coordinates. Those of stream 1 carry
    // usage index 1 to tell them from the first stream's, and the coordinates start at 12 + 12 =
    // 24.
    ASSERT_EQ(elements.size(), 6u);
    EXPECT_EQ(elements[3].stream, 1);
    EXPECT_EQ(elements[3].usageIndex, 1);
    EXPECT_EQ(elements[5].usage, DeclUsage::TexCoord);
    EXPECT_EQ(elements[5].offset, 24);
    ASSERT_TRUE(tween.lockVertices(1));
    tween.setPosition(1, 4, 5, 6);
    tween.unlockVertices();
    void* data = nullptr;
    ASSERT_TRUE(tween.tweenBuffer()->lock(0, 0, &data, LockFlags::ReadOnly));
    // A vertex of this format is 32 bytes, or 8 floats, so 8 + 1 is the y of vertex 1. The same
    // place in the main stream must still be 0.
    EXPECT_EQ(static_cast<float*>(data)[8 + 1], 5);
    tween.tweenBuffer()->unlock();
    ASSERT_TRUE(tween.vertexBuffer()->lock(0, 0, &data, LockFlags::ReadOnly));
    EXPECT_EQ(static_cast<float*>(data)[8 + 1], 0);
    tween.vertexBuffer()->unlock();

    tween.tweenFactor = 0.25f;
    device.clearCalls();
    drawGeometry(renderer, tween);
    EXPECT_NE(device.callsOf(DeviceCall::SetVertexDeclaration).at(0).args[0], 0);
    EXPECT_EQ(device.callsOf(DeviceCall::SetStreamSource).at(1).args[3], 32);
    EXPECT_EQ(device.renderState(RenderState::VertexBlend), stateValue(VertexBlend::Tweening));
    // Render states are 32-bit integers, so the factor is passed as the bit pattern of the float.
    EXPECT_EQ(device.renderState(RenderState::TweenFactor), floatState(0.25f));
    // The draw ends by unbinding stream 1, so that later draws with one stream don't find it still
    // set.
    EXPECT_EQ(device.callsOf(DeviceCall::SetStreamSource).back(),
              recorded(DeviceCall::SetStreamSource, 1));

    // Without normals the flag means nothing.
    GeometryBuffer plain(Tweened | Colour, &renderer);
    ASSERT_TRUE(plain.create(3, 3));
    EXPECT_FALSE(plain.tweened());
    EXPECT_FALSE(plain.lockVertices(1));
}

TEST_F(Geometry, LitFormatsTakeTheMaterialOfTheBoundTexture) {
    TextureManager textures(renderer);
    const uint8_t pixels[4 * 4] = {};
    int slot = textures.createTexture(2, pixels, 2, 0);
    ASSERT_GE(slot, 0);
    GeometryBuffer lit(143, &renderer);
    ASSERT_TRUE(lit.create(3, 3));

    // Bound without a record: the white default.
    textures.bindTexture(slot);
    drawGeometry(renderer, lit);
    EXPECT_EQ(device.material().diffuse.r, 1);
    EXPECT_EQ(device.material().power, 20);

    // Specular and emissive are not set on the record, so the checks below see its defaults, 1 and
    // 0.
    TextureMaterial* record = textures.materialOf(slot);
    setMaterialDiffuse(record, 0.5f, 0.25f, 0.125f, 1);
    setMaterialAmbient(record, 0.1f, 0.2f, 0.3f, 1);
    setMaterialPower(record, 100);
    drawGeometry(renderer, lit);
    EXPECT_EQ(device.material().diffuse.g, 0.25f);
    EXPECT_EQ(device.material().ambient.b, 0.3f);
    EXPECT_EQ(device.material().specular.r, 1);
    EXPECT_EQ(device.material().emissive.g, 0);
    EXPECT_EQ(device.material().power, 100);

    // The record only counts while its texture is bound.
    renderer.setState(StateCategory::Stage0, StateSetting::Stage0Untextured);
    drawGeometry(renderer, lit);
    EXPECT_EQ(device.material().power, 20);
}

TEST_F(Geometry, PlanarShadowFallsFromTheFacesTowardsTheLight) {
    ASSERT_NE(renderer.dynamicBuffer(), nullptr);
    // This buffer belongs to the renderer and is written anew by each shadow, so its contents and
    // counts have to be read before the next one is drawn.
    GeometryBuffer& shadow = *renderer.dynamicBuffer();
    EXPECT_EQ(shadow.flags(), kPlanarShadowFlags);
    MeshData die = cube({0, 0, 0});
    // With this flag the die stands where its body is. Its centre is at height 1, so it reaches
    // from y = 0.5 to y = 1.5.
    die.flags = MeshData::kDrivenByBody;
    die.body.position = {0, 1, 0};
    renderer.setPointLight(0, 0, 10, 0, 1, 1, 1, 0, 100);
    device.clearCalls();
    drawPlanarShadow(renderer, 0, die, 0, 1, 0, 0);

    // Only the top's two triangles face a light straight above.
    EXPECT_EQ(shadow.drawIndexCount, 6);
    // All eight vertices are projected and sent; only the index list is cut down to the faces that
    // cast.
    EXPECT_EQ(shadow.drawVertexCount, 8);
    EXPECT_EQ(device.callsOf(DeviceCall::DrawIndexedPrimitive).back().args[5], 2);
    EXPECT_EQ(device.renderState(RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(device.renderState(RenderState::Lighting), 0u);
    std::vector<uint8_t> bytes = vertexBytes(shadow);
    int top = 7; // (0.5, 0.5, 0.5) in the mesh, (0.5, 1.5, 0.5) in the world
    // Follows the ray from the light at height 10 through the vertex down to the plane y = 0: k =
    // -10 / (1.5 - 10), about 1.176, which puts the corner at x = z = 0.588.
    float k = -10 / (1.5f - 10);
    Vector3 p = positionAt(bytes, shadow, top);
    EXPECT_NEAR(p.x, 0.5f * k, 1e-5f);
    EXPECT_NEAR(p.y, 0, 1e-5f);
    EXPECT_NEAR(p.z, 0.5f * k, 1e-5f);
    // The default strength is 0.6, and 0.6 * 255 = 153 in the alpha byte. The fainter shadow below
    // gives 0.2 * 255 = 51.
    EXPECT_EQ(fieldAt<uint32_t>(bytes, top * 24 + 12) >> 24, 153u);
    const MeshFace* topFace = nullptr;
    for (const MeshFace& face : die.faces)
        if (face.normal.y > 0.5f && !topFace)
            topFace = &face;
    ASSERT_NE(topFace, nullptr);
    std::vector<uint16_t> written = indices(shadow);
    // The shadow's triangles are written with their last two corners exchanged, which turns the
    // winding of the mesh face round.
    EXPECT_EQ(written[0], topFace->indices[0]);
    EXPECT_EQ(written[1], topFace->indices[2]);
    EXPECT_EQ(written[2], topFace->indices[1]);
    // A fainter shadow when asked.
    drawPlanarShadow(renderer, 0, die, 0, 1, 0, 0, 0.2f);
    EXPECT_EQ(fieldAt<uint32_t>(vertexBytes(shadow), top * 24 + 12) >> 24, 51u);

    // A light level with the die: the faces towards it reach above the light
    // (k < 0 for their upper vertices) and cast nothing.
    renderer.setPointLight(0, 0, 1.2f, 3, 1, 1, 1, 0, 100);
    // For the light at height 1.2, an upper vertex at 1.5 gives k = -1.2 / (1.5 - 1.2) = -4, a
    // point on the far side of the light. Both triangles of the side facing the light contain such
    // a vertex, so no index is written.
    drawPlanarShadow(renderer, 0, die, 0, 1, 0, 0);
    EXPECT_EQ(shadow.drawIndexCount, 0);
}

TEST_F(Geometry, DrawFaceSendsOneTriangleInTheFaceColour) {
    MeshData mesh = cube({0, 0, 0});
    MeshFace& face = mesh.faces[3];
    face.colour[0] = 1, face.colour[1] = 0, face.colour[2] = 0, face.colour[3] = 1;
    face.corners[1]->uv[0] = {0.5f, 0.25f};
    device.clearCalls();
    drawFace(renderer, face);
    EXPECT_EQ(device.callsOf(DeviceCall::DrawPrimitive).back(),
              recorded(DeviceCall::DrawPrimitive, int64_t(PrimitiveType::TriangleList), 0, 1));
    EXPECT_EQ(device.currentFvf(), Fvf::Xyz | Fvf::Diffuse | Fvf::Tex1);
    void* data = nullptr;
    // drawFace puts its triangle into the renderer's textured quad buffer, so the test reads it
    // back there: 3 vertices of 24 bytes make the 72 copied.
    ASSERT_TRUE(renderer.texturedQuadBuffer()->lock(0, 0, &data, LockFlags::ReadOnly));
    std::vector<uint8_t> bytes(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + 72);
    renderer.texturedQuadBuffer()->unlock();
    // The colour comes from the face and is the same for its corners, while the coordinates
    // checked next come from the vertex the corner points to.
    EXPECT_EQ(fieldAt<uint32_t>(bytes, 24 + 12), 0xFFFF0000u);
    EXPECT_FLOAT_EQ(fieldAt<float>(bytes, 24 + 16), 0.5f);
    EXPECT_FLOAT_EQ(fieldAt<float>(bytes, 24 + 4), face.corners[1]->position.y);
}

} // namespace
