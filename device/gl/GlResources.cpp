/*
 * Keeps each GL texture in step with the texels held in memory. The constructor registers with the
 * device and the destructor takes the texture off again, so the device must outlive it. Uploads
 * happen only while the device has a context; without one, the texels wait in levels_ for
 * restore(). Binding a texture here changes GL's current binding, so the device is told through
 * textureBindingChanged() afterwards.
 */
#include "device/gl/GlResources.h"

#include "device/gl/GlDevice.h"
#include "device/gl/GlFormats.h"

#include <algorithm>

GlTexture::GlTexture(GlDevice& device, int width, int height, int levels, PixelFormat format)
    : device_(device), levels_(width, height, levels, format) {
    device_.textureCreated(this);
    restore();
}

GlTexture::~GlTexture() {
    device_.textureDestroyed(this);
    // A name belongs to its context, so without one there is nothing left to delete.
    if (name_ && device_.hasContext())
        glDeleteTextures(1, &name_);
}

void GlTexture::unlock(int level) {
    if (!levels_.unlock(level))
        return;
    if (device_.hasContext()) {
        DriverTime::Span span(*device_.driverTime());
        glBindTexture(GL_TEXTURE_2D, name_);
        upload(level);
        device_.textureBindingChanged();
    }
}

void GlTexture::restore() {
    if (!device_.hasContext())
        return;
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    // GL expects mip levels down to 1x1 by default; naming the last one makes a shorter chain
    // complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levelCount() - 1);
    // The new GL texture starts with GL's own sampler settings, so the values remembered for the
    // old one no longer hold.
    appliedSampler = {};
    for (int level = 0; level < levelCount(); ++level)
        upload(level);
    device_.textureBindingChanged();
}

void GlTexture::upload(int level) {
    GlPixelFormat gl;
    glPixelFormat(levels_.format(), gl);
    SurfaceDescription size = levels_.description(level);
    // Rows are read without padding. With GL's default alignment of 4, a row of three 16-bit
    // texels would be taken as 8 bytes, not 6.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, level, gl.internalFormat, size.width, size.height, 0, gl.format,
                 gl.type, levels_.bytes(level).data());
}
