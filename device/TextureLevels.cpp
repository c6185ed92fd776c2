/*
 * Allocates all mip levels up front and hands out raw pointers into them, with one lock flag per
 * level. A level must be unlocked before it can be locked again, while different levels may be
 * locked at once.
 */
#include "device/TextureLevels.h"

#include <algorithm>

TextureLevels::TextureLevels(int width, int height, int levels, PixelFormat format)
    : format_(format) {
    for (int level = 0; level < levels; ++level) {
        levels_.push_back(
            {width, height,
             std::vector<uint8_t>(static_cast<size_t>(width * height * bytesPerPixel(format)))});
        // Halving rounds down and stops at 1, so 8x2 is followed by 4x1, 2x1 and 1x1.
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
    }
}

SurfaceDescription TextureLevels::description(int level) const {
    if (!valid(level))
        return {};
    const Level& entry = levels_[static_cast<size_t>(level)];
    return {entry.width, entry.height, format_};
}

bool TextureLevels::lock(int level, LockedRect& out) {
    if (!valid(level))
        return false;
    Level& entry = levels_[static_cast<size_t>(level)];
    if (entry.locked)
        return false;
    entry.locked = true;
    // Rows are packed without padding, so the pitch is exactly the width times the texel size.
    out.pitch = entry.width * bytesPerPixel(format_);
    out.bits = entry.bytes.data();
    return true;
}

bool TextureLevels::unlock(int level) {
    if (!valid(level) || !levels_[static_cast<size_t>(level)].locked)
        return false;
    levels_[static_cast<size_t>(level)].locked = false;
    return true;
}
