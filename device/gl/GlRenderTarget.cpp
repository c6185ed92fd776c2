// Render targets: a framebuffer object with the target texture as its
// colour, through the extension that GL 2.1 drivers offer.
#include "device/gl/GlDevice.h"
#include "device/gl/GlGlx.h"
#include "device/gl/GlResources.h"

#include <cstring>

namespace {

// The extension's calls, looked up once.
struct FramebufferCalls {
    PFNGLGENFRAMEBUFFERSEXTPROC generate = nullptr;
    PFNGLBINDFRAMEBUFFEREXTPROC bind = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DEXTPROC attachTexture = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC status = nullptr;

    // A call the driver does not offer stays null; complete() is true only when all four were
    // found.
    FramebufferCalls() {
        generate =
            reinterpret_cast<PFNGLGENFRAMEBUFFERSEXTPROC>(glProcedure("glGenFramebuffersEXT"));
        bind = reinterpret_cast<PFNGLBINDFRAMEBUFFEREXTPROC>(glProcedure("glBindFramebufferEXT"));
        attachTexture = reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DEXTPROC>(
            glProcedure("glFramebufferTexture2DEXT"));
        status = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC>(
            glProcedure("glCheckFramebufferStatusEXT"));
    }
    bool complete() const { return generate && bind && attachTexture && status; }
};

const FramebufferCalls& framebufferCalls() {
    // The lookup runs at the first call, not at program start, and its outcome is kept for the
    // rest of the run.
    static const FramebufferCalls calls;
    return calls;
}

} // namespace

bool GlDevice::framebufferObjectsAvailable() const {
    if (!window_ || !framebufferCalls().complete())
        return false;
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // Found entry points are not proof enough, since GLX may return an address for a call the
    // driver does not support; the extension must be listed too. glGetString gives null without a
    // current context.
    return extensions && std::strstr(extensions, "GL_EXT_framebuffer_object");
}

bool GlDevice::setRenderTarget(DeviceTexture* target) {
    if (!drawable())
        return false;
    const FramebufferCalls& gl = framebufferCalls();
    if (!target) {
        // While framebuffer_ is 0 no target has been bound here, and bind may be null on a driver
        // without the extension.
        if (framebuffer_)
            gl.bind(GL_FRAMEBUFFER_EXT, 0);
        // A render target changes only GL's viewport, so viewport_ still holds the window's and is
        // applied again.
        setViewport(viewport_);
        return true;
    }
    auto* texture = dynamic_cast<GlTexture*>(target);
    if (!texture || !framebufferObjectsAvailable())
        return false;
    // One framebuffer object serves every target; only its colour attachment changes.
    if (!framebuffer_)
        gl.generate(1, &framebuffer_);
    gl.bind(GL_FRAMEBUFFER_EXT, framebuffer_);
    gl.attachTexture(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture->name(),
                     0);
    if (gl.status(GL_FRAMEBUFFER_EXT) != GL_FRAMEBUFFER_COMPLETE_EXT) {
        // GL refused the combination, so drawing goes back to the window before the failure is
        // reported.
        gl.bind(GL_FRAMEBUFFER_EXT, 0);
        return false;
    }
    const SurfaceDescription size = texture->levelDescription(0);
    // Calling GL directly, not setViewport, leaves viewport_ unchanged for the way back.
    glViewport(0, 0, size.width, size.height);
    return true;
}
