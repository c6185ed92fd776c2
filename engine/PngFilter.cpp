#include "engine/PngFilter.h"

#include <cstdlib>
#include <cstring>

namespace {

// Each filter's loop is instantiated per pixel size, so the inner loops run
// over whole pixels with the channel loop unrolled and no branch per byte.
// The rows never overlap, which lets the compiler vectorise what it can.
using In = const uint8_t* __restrict;
using Out = uint8_t* __restrict;

template <int Bpp> void unfilterSub(In in, Out out, size_t rowBytes) {
    for (size_t i = 0; i < Bpp && i < rowBytes; ++i)
        out[i] = in[i];
    for (size_t i = Bpp; i < rowBytes; ++i)
        out[i] = static_cast<uint8_t>(in[i] + out[i - Bpp]);
}

void unfilterUp(In in, Out out, In previous, size_t rowBytes) {
    for (size_t i = 0; i < rowBytes; ++i)
        out[i] = static_cast<uint8_t>(in[i] + previous[i]);
}

template <int Bpp> void unfilterAverage(In in, Out out, In previous, size_t rowBytes) {
    for (size_t i = 0; i < Bpp && i < rowBytes; ++i)
        out[i] = static_cast<uint8_t>(in[i] + (previous[i] >> 1));
    for (size_t i = Bpp; i < rowBytes; ++i)
        out[i] = static_cast<uint8_t>(in[i] + ((out[i - Bpp] + previous[i]) >> 1));
}

inline int paethPredictor(int a, int b, int c) {
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    const int ab = pb < pa ? b : a;
    const int distanceAb = pb < pa ? pb : pa;
    return pc < distanceAb ? c : ab;
}

template <int Bpp> void unfilterPaeth(In in, Out out, In previous, size_t rowBytes) {
    // Left of the first pixel, a and c are zero, so the predictor is the byte above.
    for (size_t i = 0; i < Bpp && i < rowBytes; ++i)
        out[i] = static_cast<uint8_t>(in[i] + previous[i]);
    for (size_t i = Bpp; i < rowBytes; ++i)
        out[i] = static_cast<uint8_t>(
            in[i] + paethPredictor(out[i - Bpp], previous[i], previous[i - Bpp]));
}

template <int Bpp> void unfilter(int filter, In in, Out out, In previous, size_t rowBytes) {
    switch (filter) {
    case 0:
        std::memcpy(out, in, rowBytes);
        break;
    case 1:
        unfilterSub<Bpp>(in, out, rowBytes);
        break;
    case 2:
        unfilterUp(in, out, previous, rowBytes);
        break;
    case 3:
        unfilterAverage<Bpp>(in, out, previous, rowBytes);
        break;
    default:
        unfilterPaeth<Bpp>(in, out, previous, rowBytes);
    }
}

} // namespace

void unfilterRow(int filter, const uint8_t* in, uint8_t* out, const uint8_t* previous,
                 size_t rowBytes, int bytesPerPixel) {
    switch (bytesPerPixel) {
    case 1:
        unfilter<1>(filter, in, out, previous, rowBytes);
        break;
    case 3:
        unfilter<3>(filter, in, out, previous, rowBytes);
        break;
    default:
        unfilter<4>(filter, in, out, previous, rowBytes);
    }
}
