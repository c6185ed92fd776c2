#include "engine/PngFilter.h"

#include <cstdlib>

namespace {

// Each filter's loop is instantiated per pixel size, so the inner loops run
// over whole pixels with the channel loop unrolled and no branch per byte.

template <int Bpp> void unfilterSub(uint8_t* row, size_t rowBytes) {
    for (size_t i = Bpp; i < rowBytes; ++i)
        row[i] = static_cast<uint8_t>(row[i] + row[i - Bpp]);
}

void unfilterUp(uint8_t* row, const uint8_t* previous, size_t rowBytes) {
    for (size_t i = 0; i < rowBytes; ++i)
        row[i] = static_cast<uint8_t>(row[i] + previous[i]);
}

template <int Bpp> void unfilterAverage(uint8_t* row, const uint8_t* previous, size_t rowBytes) {
    for (size_t i = 0; i < Bpp && i < rowBytes; ++i)
        row[i] = static_cast<uint8_t>(row[i] + (previous[i] >> 1));
    for (size_t i = Bpp; i < rowBytes; ++i)
        row[i] = static_cast<uint8_t>(row[i] + ((row[i - Bpp] + previous[i]) >> 1));
}

inline int paethPredictor(int a, int b, int c) {
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    const int ab = pb < pa ? b : a;
    const int distanceAb = pb < pa ? pb : pa;
    return pc < distanceAb ? c : ab;
}

template <int Bpp> void unfilterPaeth(uint8_t* row, const uint8_t* previous, size_t rowBytes) {
    // Left of the first pixel, a and c are zero, so the predictor is the byte above.
    for (size_t i = 0; i < Bpp && i < rowBytes; ++i)
        row[i] = static_cast<uint8_t>(row[i] + previous[i]);
    for (size_t i = Bpp; i < rowBytes; ++i)
        row[i] = static_cast<uint8_t>(
            row[i] + paethPredictor(row[i - Bpp], previous[i], previous[i - Bpp]));
}

template <int Bpp>
void unfilter(int filter, uint8_t* row, const uint8_t* previous, size_t rowBytes) {
    switch (filter) {
    case 0:
        break;
    case 1:
        unfilterSub<Bpp>(row, rowBytes);
        break;
    case 2:
        unfilterUp(row, previous, rowBytes);
        break;
    case 3:
        unfilterAverage<Bpp>(row, previous, rowBytes);
        break;
    default:
        unfilterPaeth<Bpp>(row, previous, rowBytes);
    }
}

} // namespace

void unfilterRow(int filter, uint8_t* row, const uint8_t* previous, size_t rowBytes,
                 int bytesPerPixel) {
    switch (bytesPerPixel) {
    case 1:
        unfilter<1>(filter, row, previous, rowBytes);
        break;
    case 3:
        unfilter<3>(filter, row, previous, rowBytes);
        break;
    default:
        unfilter<4>(filter, row, previous, rowBytes);
    }
}
