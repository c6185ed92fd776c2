#include "device/BufferBytes.h"

bool BufferBytes::lock(int offset, int size, void** data) {
    if (size == 0)
        size = this->size() - offset;
    if (locked_ || offset < 0 || size < 0 || offset > this->size() - size)
        return false;
    locked_ = true;
    *data = bytes_.data() + offset;
    return true;
}
