#pragma once

#include "device/DeviceTypes.h"

#include <cstdint>
#include <vector>

// The memory copy of a texture's mip chain with its lock bookkeeping. Every
// device keeps one per texture: to restore a lost texture, or to show what
// was written.
class TextureLevels {
  public:
    // Each level halves the one before, down to 1 on either side.
    TextureLevels(int width, int height, int levels, PixelFormat format);

    int count() const { return static_cast<int>(levels_.size()); }
    PixelFormat format() const { return format_; }
    // Empty for a level out of range.
    SurfaceDescription description(int level) const;
    // False for a level out of range or already locked.
    bool lock(int level, LockedRect& out);
    // True when the level was locked and now is not.
    bool unlock(int level);
    const std::vector<uint8_t>& bytes(int level) const {
        return levels_.at(static_cast<size_t>(level)).bytes;
    }

  private:
    struct Level {
        int width, height;
        std::vector<uint8_t> bytes;
        bool locked = false;
    };
    bool valid(int level) const { return level >= 0 && level < count(); }

    PixelFormat format_;
    std::vector<Level> levels_;
};
