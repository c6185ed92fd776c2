// Feeds arbitrary bytes to the PNG reader. Inputs whose last byte is odd get
// their chunk CRCs repaired first, so mutations reach the inflater, the
// filters and the pixel conversion instead of stopping at a checksum; even
// ones keep their CRCs and exercise the checks. The alpha mode follows the size.
#include "engine/png/Png.h"
#include "engine/png/PngCrc.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void repairCrcs(std::vector<uint8_t>& file) {
    for (size_t pos = 8; pos + 12 <= file.size();) {
        const size_t length = readBigEndian32(&file[pos]);
        if (length > file.size() - pos - 12)
            return;
        const uint32_t crc = pngCrc(&file[pos + 4], length + 4);
        for (int i = 0; i < 4; ++i)
            file[pos + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        pos += 12 + length;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> file(data, data + size);
    if (size > 0 && data[size - 1] & 1)
        repairCrcs(file);
    Image image;
    decodePng(file.data(), file.size(), image, static_cast<int>(size % 8));
    return 0;
}
