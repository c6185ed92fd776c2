/*
 * Sends geometry to the device in three ways. drawGeometry sets up vertex input, material and
 * texture stage, then draws the indexed triangles directly or through an effect. drawPlanarShadow
 * projects a mesh on the CPU into the renderer's dynamic buffer and passes that to drawGeometry,
 * while drawFace fills a small vertex buffer and draws it without indices. Device states persist
 * between calls, so drawGeometry starts by switching off vertex blending that an earlier tweened
 * draw may have left on.
 */
#include "engine/geometry/GeometryDraw.h"

#include "engine/Effect.h"
#include "engine/Renderer.h"
#include "engine/StateSwitch.h"
#include "engine/texture/TextureManager.h"

#include <algorithm>

namespace {

// Clamping first keeps the conversion to unsigned in range. The fraction is cut off, so 0.5 gives
// 127.
uint32_t byteOf(float value) {
    return static_cast<uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255);
}

ColorValue white() {
    return {1, 1, 1, 1};
}

ColorValue colourOf(const float rgba[4]) {
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

// The material record of the texture bound to stage 0, if it has one.
const TextureMaterial* boundMaterial(const Renderer& renderer) {
    const TextureManager* textures = renderer.textures();
    const Texture* texture = textures ? textures->texture(renderer.currentTexture(0)) : nullptr;
    return texture ? texture->material.get() : nullptr;
}

// Tweening reads two vertex sets at once, stream 0 and stream 1, with the same stride. It
// therefore needs a vertex declaration in place of the FVF code, which describes a single stream.
void setVertexInput(Renderer& renderer, GeometryBuffer& buffer) {
    Device& device = renderer.device();
    device.setStreamSource(0, buffer.vertexBuffer(), 0, buffer.stride());
    if (buffer.tweened()) {
        device.setVertexDeclaration(buffer.tweenDeclaration());
        device.setStreamSource(1, buffer.tweenBuffer(), 0, buffer.stride());
        device.setRenderState(RenderState::VertexBlend, stateValue(VertexBlend::Tweening));
        device.setRenderState(RenderState::TweenFactor, floatState(buffer.tweenFactor));
    } else {
        device.setFvf(buffer.fvf());
    }
    int code = buffer.formatCode();
    // Unbinds whatever texture an earlier draw left on stage 0.
    if (code == GeometryFormat::Coloured)
        renderer.bindStageTexture(0, Renderer::kNoTexture, nullptr, false, false);
    int layout = unskinnedFormat(code);
    if (layout == GeometryFormat::ThreeTextures || layout == GeometryFormat::LitFourTextures) {
        device.setSamplerState(1, SamplerState::AddressU, stateValue(TextureAddress::Wrap));
        device.setSamplerState(1, SamplerState::AddressV, stateValue(TextureAddress::Wrap));
        device.setSamplerState(1, SamplerState::MipFilter, stateValue(TextureFilter::None));
    }
}

// Without a material record the surface is white with specular power 20. Emissive is zero in both
// cases, so the lit colour comes from the lights alone.
void setLitMaterial(Renderer& renderer) {
    Material material;
    material.emissive = {0, 0, 0, 0};
    if (const TextureMaterial* record = boundMaterial(renderer)) {
        material.diffuse = colourOf(record->diffuse);
        material.ambient = colourOf(record->ambient);
        material.specular = colourOf(record->specular);
        material.power = static_cast<float>(record->power);
    } else {
        material.diffuse = material.ambient = material.specular = white();
        material.power = 20;
    }
    renderer.device().setMaterial(material);
}

// Colour and alpha use the same operation on the same two inputs, texture and vertex diffuse.
void setStage0(Renderer& renderer) {
    Device& device = renderer.device();
    uint32_t op = stateValue(renderer.stage0Operation());
    device.setTextureStageState(0, TextureStageState::ColorOp, op);
    device.setTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Texture);
    device.setTextureStageState(0, TextureStageState::ColorArg2, TextureArg::Diffuse);
    device.setTextureStageState(0, TextureStageState::AlphaOp, op);
    device.setTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Texture);
    device.setTextureStageState(0, TextureStageState::AlphaArg2, TextureArg::Diffuse);
}

// Returns the rotation separately because normals must turn with the mesh but not move with it.
void meshTransforms(const MeshData& mesh, Matrix4& world, Matrix4& rotation) {
    if (mesh.flags & MeshData::kDrivenByBody) {
        world = mesh.body.worldMatrix();
        rotation = mesh.body.rotationMatrix();
        return;
    }
    rotation.identity();
    rotation.rotateEuler(mesh.angles.x, mesh.angles.y, mesh.angles.z);
    // Translation is appended after the rotation, so the mesh turns about its own origin and the
    // position itself is not rotated.
    world = rotation;
    world.translate(mesh.position.x, mesh.position.y, mesh.position.z);
}

} // namespace

void drawGeometry(Renderer& renderer, GeometryBuffer& buffer) {
    Device& device = renderer.device();
    // Comes before the early return, so a buffer that draws nothing still resets the blending
    // state.
    device.setRenderState(RenderState::VertexBlend, stateValue(VertexBlend::Disable));
    if (!buffer.ready() || buffer.drawIndexCount < 3)
        return;
    setVertexInput(renderer, buffer);
    if (unskinnedFormat(buffer.formatCode()) == GeometryFormat::Lit)
        setLitMaterial(renderer);
    setStage0(renderer);
    // The effect path runs with the streams, material and stage 0 already set above.
    if (buffer.flags() & GeometryFlags::HasEffect) {
        drawThroughEffect(renderer, buffer);
    } else {
        // The count is in triangles: 36 indices make 12, and one or two left over are dropped.
        device.setIndices(buffer.indexBuffer());
        device.drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, buffer.drawVertexCount, 0,
                                    buffer.drawIndexCount / 3);
    }
    // The second stream must not outlive its buffer on the device.
    if (buffer.tweened())
        device.setStreamSource(1, nullptr, 0, 0);
}

// Vertices are projected first and faces chosen afterwards, since a face needs the castsShadow
// marks of its three corners. Those marks are written into the mesh, which is why it is not const.
void drawPlanarShadow(Renderer& renderer, int lightSlot, MeshData& mesh, float a, float b, float c,
                      float d, float opacity) {
    if (!renderer.dynamicBuffer())
        return;
    GeometryBuffer& shadowBuffer = *renderer.dynamicBuffer();
    if (lightSlot < 0 || lightSlot >= Renderer::kLightSlots ||
        mesh.vertexCount > shadowBuffer.vertexCount() ||
        3 * mesh.faceCount > shadowBuffer.indexCount())
        return;
    Matrix4 world, rotation;
    meshTransforms(mesh, world, rotation);
    // The vertices are written in world space, so the device's world matrix must not transform
    // them again.
    renderer.setWorld(Matrix4{});
    Vector3 light = renderer.lightSlot(lightSlot).position;
    // Signed value of the plane equation: zero on the plane, with opposite signs on its two sides.
    auto plane = [&](Vector3 x) { return a * x.x + b * x.y + c * x.z + d; };

    renderer.setState(StateCategory::Stage0, StateSetting::Stage0Untextured);
    renderer.setState(StateCategory::Blending, StateSetting::BlendAlpha);
    renderer.setState(StateCategory::Lighting, StateSetting::Off);
    if (!shadowBuffer.lockVertices())
        return;
    for (int i = 0; i < mesh.vertexCount; ++i) {
        MeshVertex& v = mesh.vertices[i];
        Vector3 p = transformPoint(v.position, world);
        float towardsP = plane(p) - plane(light);
        // Solves plane(light + (p - light) * k) = 0 for k. With the plane y = 0, a light at height
        // 10 and a vertex at height 2, k is -10 / -8 = 1.25. A vertex at height 12 gives -5, as
        // its ray leaves the plane behind. A ray parallel to the plane would divide by zero and
        // gets -1 instead.
        float k = towardsP != 0 ? -plane(light) / towardsP : -1;
        v.castsShadow = k >= 0;
        // A vertex without a shadow keeps its place in the buffer so that the face indices still
        // match; the faces using it are left out below.
        Vector3 shadow = k >= 0 ? light + (p - light) * k : p;
        shadowBuffer.setPosition(i, shadow.x, -shadow.y, shadow.z);
        shadowBuffer.setColourAlpha(i, 0, 0, 0, opacity);
    }
    shadowBuffer.unlockVertices();

    int written = 0;
    if (shadowBuffer.lockIndices()) {
        for (const MeshFace& face : mesh.faces) {
            Vector3 centre = (transformPoint(face.corners[0]->position, world) +
                              transformPoint(face.corners[1]->position, world) +
                              transformPoint(face.corners[2]->position, world)) *
                             (1.0f / 3);
            // A positive dot product means the normal points to the light's side as seen from the
            // face centre.
            bool facing = dot(transformPoint(face.normal, rotation), light - centre) > 0;
            bool usable = face.corners[0]->castsShadow && face.corners[1]->castsShadow &&
                          face.corners[2]->castsShadow;
            // Negating y above mirrors the shape and reverses its winding; writing the corners in
            // the order 0, 2, 1 reverses it once more.
            if (facing && usable)
                shadowBuffer.setFace(written++, face.indices[0], face.indices[2], face.indices[1]);
        }
        shadowBuffer.unlockIndices();
    }
    // Limits the draw to the part just filled. If the index lock failed or no face qualified, the
    // index count is 0 and drawGeometry returns early.
    shadowBuffer.drawVertexCount = mesh.vertexCount;
    shadowBuffer.drawIndexCount = 3 * written;
    drawGeometry(renderer, shadowBuffer);
    renderer.setState(StateCategory::Blending, StateSetting::Off);
}

void drawFace(Renderer& renderer, const MeshFace& face) {
    VertexBuffer* small = renderer.texturedQuadBuffer();
    void* data = nullptr;
    if (!small || !face.corners[0] || !small->lock(0, 3 * 24, &data, LockFlags::None))
        return;
    // The field order must match the FVF code used below, and the size must stay 24 bytes, the
    // figure the lock uses: 12 for position, 4 for colour, 8 for texture coordinates.
    struct Vertex {
        float x, y, z;
        uint32_t colour;
        float u, v;
    };
    auto* out = static_cast<Vertex*>(data);
    // The face colour is stored red first with alpha last, while the packed value takes alpha
    // first.
    uint32_t colour = packArgb(byteOf(face.colour[3]), byteOf(face.colour[0]),
                               byteOf(face.colour[1]), byteOf(face.colour[2]));
    for (int k = 0; k < 3; ++k) {
        const MeshVertex& v = *face.corners[k];
        out[k] = {v.position.x, v.position.y, v.position.z, colour, v.uv[0].u, v.uv[0].v};
    }
    small->unlock();
    Device& device = renderer.device();
    device.setStreamSource(0, small, 0, sizeof(Vertex));
    device.setFvf(Fvf::Xyz | Fvf::Diffuse | Fvf::Tex1);
    device.drawPrimitive(PrimitiveType::TriangleList, 0, 1);
}
