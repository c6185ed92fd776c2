#include "device/BufferBytes.h"

bool BufferBytes::lock(int offset, int size, void** data) {
    // The offset is checked before it takes part in any arithmetic.
    if (locked_ || offset < 0 || offset > this->size() || size < 0)
        return false;
    if (size == 0)
        size = this->size() - offset;
    if (size > this->size() - offset)
        return false;
    locked_ = true;
    *data = bytes_.data() + offset;
    return true;
}
