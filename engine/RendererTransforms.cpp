/*
 * Keeps the renderer's matrices, lights, sprites and texture bindings, and passes them to the
 * device. Setters store a value in a member and then send it on, so later code can work from the
 * stored copy. Lights take two steps: a slot is described by one of the light setters, then
 * switched by enableLight or disableLight. Slot and stage numbers out of range are ignored without
 * an error.
 */
#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>

namespace {
// Clamps first, so values outside 0 to 1 cannot spill into a neighbouring channel when packed. The
// fraction is cut off: 0.5 gives 127, and only 1 or more gives 255.
uint32_t colourByte(float value) {
    return static_cast<uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f);
}

bool validSlot(int slot) {
    return slot >= 0 && slot < Renderer::kLightSlots;
}
} // namespace

// Derives the vertical field of view from the focal length in pixels: a height of 600 with a focal
// of 300 gives 2 * atan(1), or 90 degrees. World and view are reset to identity too, so set them
// after this call.
void Renderer::setProjection() {
    float fov = 2.0f * std::atan(screenHeight_ / (2.0f * focal));
    float aspect = screenWidth_ * aspectFactor / screenHeight_;
    projection_ = perspectiveFovLH(fov, aspect, nearPlane, farPlane);
    world_.identity();
    view_.identity();
    device_.setTransform(TransformType::World, world_);
    device_.setTransform(TransformType::View, view_);
    device_.setTransform(TransformType::Projection, projection_);
}

void Renderer::setProjectionMatrix(const Matrix4& projection) {
    projection_ = projection;
    device_.setTransform(TransformType::Projection, projection_);
}

void Renderer::setWorld(const Matrix4& world) {
    world_ = world;
    device_.setTransform(TransformType::World, world_);
}

// The member keeps the matrix as given, while the device gets one with its second column negated,
// which flips y in view space. Code that needs the matrix actually in use must ask the device, as
// unproject does.
void Renderer::setView(const Matrix4& view) {
    view_ = view;
    Matrix4 deviceView = view;
    for (auto& row : deviceView.m)
        row[1] = -row[1];
    device_.setTransform(TransformType::View, deviceView);
}

void Renderer::setAmbient(float r, float g, float b) {
    ambient_[0] = r;
    ambient_[1] = g;
    ambient_[2] = b;
    device_.setRenderState(RenderState::Ambient,
                           packArgb(255, colourByte(r), colourByte(g), colourByte(b)));
}

void Renderer::setPointLight(int slot, float x, float y, float z, float r, float g, float b,
                             float attenuation, float range) {
    if (!validSlot(slot))
        return;
    LightSlot& light = lights_[static_cast<size_t>(slot)];
    // Clears what an earlier light left in the slot, such as the directional flag, which would
    // otherwise make setLightOnDevice send the wrong type.
    light = LightSlot{};
    light.position = {x, y, z};
    light.r = r;
    light.g = g;
    light.b = b;
    light.attenuation = attenuation;
    light.range = range;
    light.inUse = true;
    setLightOnDevice(slot);
}

void Renderer::setDirectionalLight(int slot, float dx, float dy, float dz, float r, float g,
                                   float b) {
    if (!validSlot(slot))
        return;
    LightSlot& light = lights_[static_cast<size_t>(slot)];
    light = LightSlot{};
    // Stored at unit length, so the caller may pass a direction of any nonzero length.
    light.direction = normalized(Vector3(dx, dy, dz));
    light.r = r;
    light.g = g;
    light.b = b;
    light.directional = true;
    light.inUse = true;
    setLightOnDevice(slot);
}

void Renderer::setLightOnDevice(int slot) {
    const LightSlot& slotLight = lights_[static_cast<size_t>(slot)];
    Light light;
    light.diffuse = {slotLight.r, slotLight.g, slotLight.b, 1};
    light.specular = {1, 1, 1, 1};
    light.ambient = {0, 0, 0, 0};
    if (slotLight.directional) {
        light.type = LightType::Directional;
        light.direction = slotLight.direction;
    } else {
        light.type = LightType::Point;
        light.position = slotLight.position;
        light.range = slotLight.range;
        // Brightness falls off as 1 / (1 + attenuation * distance): an attenuation of 0.5 halves
        // the light at distance 2. The constant 1 keeps the divisor from reaching zero at the
        // light itself.
        light.attenuation0 = 1;
        light.attenuation1 = slotLight.attenuation;
        light.attenuation2 = 0;
    }
    device_.setLight(slot, light);
}

void Renderer::enableLight(int slot) {
    if (!validSlot(slot))
        return;
    device_.enableLight(slot, true);
    lightEnabled_[static_cast<size_t>(slot)] = true;
}

void Renderer::disableLight(int slot) {
    if (!validSlot(slot))
        return;
    device_.enableLight(slot, false);
    lightEnabled_[static_cast<size_t>(slot)] = false;
}

// Maps a pixel to the range -1 to 1, with y turned upwards, then divides by the projection scales
// to get a view-space point at depth 1. The inverse view takes it to world space. At the centre of
// an 800 by 600 screen, x 400 and y 300 give the view-space point (0, 0, 1).
Vector3 unprojectThrough(const Matrix4& projection, const Matrix4& view, int width, int height,
                         float x, float y) {
    Vector3 point((2.0f * x / static_cast<float>(width) - 1.0f) / projection.m[0][0],
                  -(2.0f * y / static_cast<float>(height) - 1.0f) / projection.m[1][1], 1.0f);
    Matrix4 inverseView;
    matrixInverse(inverseView, view);
    return transformPoint(point, inverseView);
}

Vector3 Renderer::unproject(float x, float y) const {
    return unprojectThrough(projection_, device_.transform(TransformType::View), screenWidth_,
                            screenHeight_, x, y);
}

void Renderer::drawSprite(float x, float y, float width, float height, float uA, float vA, float uB,
                          float vB, float r, float g, float b) {
    drawSpriteRGBA(x, y, width, height, uA, vA, uB, vB, r, g, b, 1.0f);
}

void Renderer::drawSpriteRGBA(float x, float y, float width, float height, float uA, float vA,
                              float uB, float vB, float r, float g, float b, float a) {
    uint32_t colour = packArgb(colourByte(a), colourByte(r), colourByte(g), colourByte(b));
    // All four corners share one value, the reciprocal of the depth midway between the near and
    // far planes, so the texture is mapped without perspective.
    float rhw = 2.0f / (farPlane + nearPlane);
    // The corners go round the rectangle, as the fan needs: its two triangles are 0, 1, 2 and 0,
    // 2, 3.
    sprite_[0] = {x, y, 0.01f, rhw, colour, uA, vA};
    sprite_[1] = {x + width, y, 0.01f, rhw, colour, uB, vA};
    sprite_[2] = {x + width, y + height, 0.01f, rhw, colour, uB, vB};
    sprite_[3] = {x, y + height, 0.01f, rhw, colour, uA, vB};
    device_.setFvf(kSpriteFvf);
    device_.drawPrimitiveUp(PrimitiveType::TriangleFan, 2, sprite_, sizeof(SpriteVertex));
}

void Renderer::bindStageTexture(int stage, int slot, DeviceTexture* texture, bool clamp,
                                bool mipmaps) {
    if (stage < 0 || stage > 1)
        return;
    // A null texture unbinds the stage and the slot argument is ignored. The sampler states stay
    // as they were, since the next real bind sets them again.
    if (!texture) {
        device_.setTexture(stage, nullptr);
        currentTexture_[stage] = kNoTexture;
        return;
    }
    device_.setTexture(stage, texture);
    TextureAddress address = clamp ? TextureAddress::Clamp : TextureAddress::Wrap;
    device_.setSamplerState(stage, SamplerState::AddressU, stateValue(address));
    device_.setSamplerState(stage, SamplerState::AddressV, stateValue(address));
    device_.setSamplerState(stage, SamplerState::MipFilter,
                            stateValue(mipmaps ? TextureFilter::Linear : TextureFilter::None));
    currentTexture_[stage] = slot;
}
