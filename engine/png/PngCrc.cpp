#include "engine/png/PngCrc.h"

namespace {

// Eight tables let the loop fold eight bytes per step: table k gives the CRC
// of a byte followed by k zero bytes.
struct CrcTables {
    uint32_t table[8][256];

    CrcTables() {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[0][n] = c;
        }
        for (uint32_t n = 0; n < 256; ++n)
            for (int k = 1; k < 8; ++k)
                table[k][n] = (table[k - 1][n] >> 8) ^ table[0][table[k - 1][n] & 0xFF];
    }
};

const CrcTables& crcTables() {
    static const CrcTables tables;
    return tables;
}

} // namespace

uint32_t pngCrc(const uint8_t* data, size_t size, uint32_t crc) {
    const auto& t = crcTables().table;
    uint32_t c = ~crc;
    for (; size >= 8; size -= 8, data += 8) {
        const uint32_t low =
            c ^ (data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24);
        c = t[7][low & 0xFF] ^ t[6][low >> 8 & 0xFF] ^ t[5][low >> 16 & 0xFF] ^ t[4][low >> 24] ^
            t[3][data[4]] ^ t[2][data[5]] ^ t[1][data[6]] ^ t[0][data[7]];
    }
    for (; size > 0; --size, ++data)
        c = t[0][(c ^ *data) & 0xFF] ^ (c >> 8);
    return ~c;
}
