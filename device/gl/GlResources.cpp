#include "device/gl/GlResources.h"

#include "device/gl/GlDevice.h"
#include "device/gl/GlFormats.h"

#include <algorithm>

GlTexture::GlTexture(GlDevice& device, int width, int height, int levels, PixelFormat format)
    : device_(device), format_(format) {
    for (int level = 0; level < levels; ++level) {
        levels_.push_back(
            {width, height,
             std::vector<uint8_t>(static_cast<size_t>(width * height * bytesPerPixel(format)))});
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
    }
    device_.textureCreated(this);
    restore();
}

GlTexture::~GlTexture() {
    device_.textureDestroyed(this);
    if (name_ && device_.hasContext())
        glDeleteTextures(1, &name_);
}

SurfaceDescription GlTexture::levelDescription(int level) const {
    if (level < 0 || level >= levelCount())
        return {};
    const Level& entry = levels_[static_cast<size_t>(level)];
    return {entry.width, entry.height, format_};
}

bool GlTexture::lock(int level, LockedRect& out) {
    if (level < 0 || level >= levelCount())
        return false;
    Level& entry = levels_[static_cast<size_t>(level)];
    if (entry.locked)
        return false;
    entry.locked = true;
    out.pitch = entry.width * bytesPerPixel(format_);
    out.bits = entry.bytes.data();
    return true;
}

void GlTexture::unlock(int level) {
    if (level < 0 || level >= levelCount() || !levels_[static_cast<size_t>(level)].locked)
        return;
    levels_[static_cast<size_t>(level)].locked = false;
    if (device_.hasContext()) {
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
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levelCount() - 1);
    appliedSampler = {};
    for (int level = 0; level < levelCount(); ++level)
        upload(level);
    device_.textureBindingChanged();
}

void GlTexture::upload(int level) {
    GlPixelFormat gl;
    glPixelFormat(format_, gl);
    const Level& entry = levels_[static_cast<size_t>(level)];
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, level, gl.internalFormat, entry.width, entry.height, 0, gl.format,
                 gl.type, entry.bytes.data());
}

bool GlBytes::lock(int offset, int size, void** data) {
    if (size == 0)
        size = this->size() - offset;
    if (locked_ || offset < 0 || size < 0 || offset + size > this->size())
        return false;
    locked_ = true;
    *data = bytes_.data() + offset;
    return true;
}
