/*
 * Carries a single changed render state over to GL. applyRenderState gets only the state's name
 * and reads the value from state_, so the new value must be stored there before the call. It tries
 * the plain on/off switches first, then the stencil group, then the remaining cases. Where one GL
 * call covers several states, all of them are read again from state_, so they can be set in any
 * order. A state with no case here changes nothing in GL.
 */
#include "device/gl/GlDevice.h"
#include "device/gl/GlFormats.h"

#include <algorithm>

// Render states as GL state. Most reach GL when they are set; lighting,
// specular, the colour source and vertex blending wait for the draw, where
// the vertex format is known.

namespace {
void enable(GLenum capability, bool on) {
    on ? glEnable(capability) : glDisable(capability);
}

// The states that only switch a GL capability on or off; 0 for the others.
GLenum switchedCapability(RenderState state) {
    switch (state) {
    case RenderState::ZEnable:
        return GL_DEPTH_TEST;
    case RenderState::AlphaBlendEnable:
        return GL_BLEND;
    case RenderState::AlphaTestEnable:
        return GL_ALPHA_TEST;
    case RenderState::DitherEnable:
        return GL_DITHER;
    case RenderState::NormalizeNormals:
        return GL_NORMALIZE;
    case RenderState::FogEnable:
        return GL_FOG;
    default:
        return 0;
    }
}

bool isStencilState(RenderState state) {
    // This relies on the enumerators from StencilEnable to StencilPass being stencil states only.
    // Another state placed between them would end in applyStencilState's default case.
    return state >= RenderState::StencilEnable && state <= RenderState::StencilPass;
}

GLenum glStencilOp(uint32_t op) {
    switch (static_cast<StencilOp>(op)) {
    case StencilOp::Zero:
        return GL_ZERO;
    case StencilOp::Replace:
        return GL_REPLACE;
    // The saturating forms stop at the limits and the plain ones wrap: in an 8-bit stencil buffer
    // 255 stays 255 with IncrSat but becomes 0 with Incr.
    case StencilOp::IncrSat:
        return GL_INCR;
    case StencilOp::DecrSat:
        return GL_DECR;
    case StencilOp::Invert:
        return GL_INVERT;
    case StencilOp::Incr:
        return GL_INCR_WRAP;
    case StencilOp::Decr:
        return GL_DECR_WRAP;
    case StencilOp::Keep:
    default:
        return GL_KEEP;
    }
}

void applyCullMode(uint32_t value) {
    // GL's window coordinates keep the winding the viewer sees: the back
    // faces GL culls are those wound the named way on screen.
    auto mode = static_cast<CullMode>(value);
    enable(GL_CULL_FACE, mode != CullMode::None);
    glCullFace(GL_BACK);
    // GL culls the back faces, so the front is set to the opposite of the named winding:
    // CounterClockwise makes clockwise faces the front and culls the others.
    glFrontFace(mode == CullMode::CounterClockwise ? GL_CW : GL_CCW);
}

void applyAmbient(uint32_t argb) {
    float rgba[4];
    unpackArgb(argb, rgba);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, rgba);
}

void applyDepthBias(uint32_t value) {
    // Each step of bias draws a little nearer.
    enable(GL_POLYGON_OFFSET_FILL, value != 0);
    // The factor of 0 leaves the polygon's slope out, and negative units pull the depth towards
    // the viewer. Values above 16 count as 16, so 20 gives -16 units.
    glPolygonOffset(0, -static_cast<float>(std::min<uint32_t>(value, 16)));
}
} // namespace

void GlDevice::applyRenderState(RenderState state) {
    uint32_t value = state_.renderState(state);
    if (GLenum capability = switchedCapability(state))
        return enable(capability, value != 0);
    if (isStencilState(state))
        return applyStencilState(state);
    switch (state) {
    case RenderState::ZWriteEnable:
        return glDepthMask(value ? GL_TRUE : GL_FALSE);
    case RenderState::ZFunc:
        return glDepthFunc(glCompare(value));
    case RenderState::ZBias:
        return applyDepthBias(value);
    case RenderState::CullMode:
        return applyCullMode(value);
    // GL takes both factors in one call, so a change to either sends the pair.
    case RenderState::SrcBlend:
    case RenderState::DestBlend:
        return glBlendFunc(glBlend(state_.renderState(RenderState::SrcBlend)),
                           glBlend(state_.renderState(RenderState::DestBlend)));
    case RenderState::AlphaRef:
    case RenderState::AlphaFunc:
        // The reference uses only the low byte and is scaled to GL's 0..1 range: 128 becomes about
        // 0.502.
        return glAlphaFunc(glCompare(state_.renderState(RenderState::AlphaFunc)),
                           static_cast<float>(state_.renderState(RenderState::AlphaRef) & 0xFF) /
                               255.0f);
    case RenderState::Ambient:
        return applyAmbient(value);
    case RenderState::ShadeMode:
        return glShadeModel(static_cast<ShadeMode>(value) == ShadeMode::Flat ? GL_FLAT : GL_SMOOTH);
    case RenderState::TextureFactor:
        // Nothing is sent to GL here; the flag marks the texture stages as out of date.
        stagesDirty_ = true;
        return;
    default:
        return;
    }
}

void GlDevice::applyStencilState(RenderState state) {
    auto value = [this](RenderState s) { return state_.renderState(s); };
    switch (state) {
    case RenderState::StencilEnable:
        return enable(GL_STENCIL_TEST, value(state) != 0);
    case RenderState::StencilWriteMask:
        return glStencilMask(value(state));
    // Function, reference and mask are one GL call, so a change to any of them sends all three.
    case RenderState::StencilFunc:
    case RenderState::StencilRef:
    case RenderState::StencilMask:
        return glStencilFunc(glCompare(value(RenderState::StencilFunc)),
                             static_cast<GLint>(value(RenderState::StencilRef)),
                             value(RenderState::StencilMask));
    default:
        // The outer call with three arguments is GL's own; the inner ones, with one argument, are
        // the translation above. GL's order is stencil fail, depth fail, pass.
        return glStencilOp(glStencilOp(value(RenderState::StencilFail)),
                           glStencilOp(value(RenderState::StencilZFail)),
                           glStencilOp(value(RenderState::StencilPass)));
    }
}
