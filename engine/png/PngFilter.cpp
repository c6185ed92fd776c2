#include "engine/png/PngFilter.h"

#include <cstdlib>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Each filter's loop is instantiated per pixel size, so the inner loops run
// over whole pixels with the channel loop unrolled and no branch per byte.
// The rows never overlap, which lets the compiler vectorise what it can.
using In = const uint8_t* __restrict;
using Out = uint8_t* __restrict;

#ifdef __SSE2__
// With 3- and 4-byte pixels, Sub, Average and Paeth work on a whole pixel
// per step in vector lanes; the left neighbour stays in a register.
// Three-byte pixels are assembled in a register: a 3-byte copy through
// memory would stall on store forwarding.
template <int Bpp> __m128i loadPixel(const uint8_t* p) {
    uint32_t value;
    if constexpr (Bpp == 4)
        std::memcpy(&value, p, 4);
    else
        value = p[0] | p[1] << 8 | static_cast<uint32_t>(p[2]) << 16;
    return _mm_cvtsi32_si128(static_cast<int>(value));
}

template <int Bpp> void storePixel(uint8_t* p, __m128i pixel) {
    const uint32_t value = static_cast<uint32_t>(_mm_cvtsi128_si32(pixel));
    if constexpr (Bpp == 4) {
        std::memcpy(p, &value, 4);
    } else {
        p[0] = static_cast<uint8_t>(value);
        p[1] = static_cast<uint8_t>(value >> 8);
        p[2] = static_cast<uint8_t>(value >> 16);
    }
}

inline __m128i absolute16(__m128i x) {
    return _mm_max_epi16(x, _mm_sub_epi16(_mm_setzero_si128(), x));
}

inline __m128i select(__m128i mask, __m128i ifSet, __m128i ifClear) {
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
}
#endif

template <int Bpp> void unfilterSub(In in, Out out, size_t rowBytes) {
#ifdef __SSE2__
    if constexpr (Bpp > 1) {
        __m128i a = _mm_setzero_si128();
        for (size_t i = 0; i < rowBytes; i += Bpp) {
            a = _mm_add_epi8(a, loadPixel<Bpp>(in + i));
            storePixel<Bpp>(out + i, a);
        }
        return;
    }
#endif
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
#ifdef __SSE2__
    if constexpr (Bpp > 1) {
        const __m128i one = _mm_set1_epi8(1);
        __m128i a = _mm_setzero_si128();
        for (size_t i = 0; i < rowBytes; i += Bpp) {
            const __m128i b = loadPixel<Bpp>(previous + i);
            // The byte average rounds up; the filter's rounds down.
            const __m128i average =
                _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
            a = _mm_add_epi8(loadPixel<Bpp>(in + i), average);
            storePixel<Bpp>(out + i, a);
        }
        return;
    }
#endif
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
#ifdef __SSE2__
    if constexpr (Bpp > 1) {
        // 16-bit lanes, so that the distances cannot overflow.
        const __m128i zero = _mm_setzero_si128();
        const __m128i low = _mm_set1_epi16(0xFF);
        __m128i a = zero, c = zero;
        for (size_t i = 0; i < rowBytes; i += Bpp) {
            const __m128i b = _mm_unpacklo_epi8(loadPixel<Bpp>(previous + i), zero);
            const __m128i aMinusC = _mm_sub_epi16(a, c);
            const __m128i bMinusC = _mm_sub_epi16(b, c);
            const __m128i pa = absolute16(bMinusC);
            const __m128i pb = absolute16(aMinusC);
            const __m128i pc = absolute16(_mm_add_epi16(aMinusC, bMinusC));
            const __m128i smallest = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
            // Ties go to a, then b.
            const __m128i predictor = select(_mm_cmpeq_epi16(pa, smallest), a,
                                             select(_mm_cmpeq_epi16(pb, smallest), b, c));
            const __m128i filtered = _mm_unpacklo_epi8(loadPixel<Bpp>(in + i), zero);
            a = _mm_and_si128(_mm_add_epi16(filtered, predictor), low);
            storePixel<Bpp>(out + i, _mm_packus_epi16(a, a));
            c = b;
        }
        return;
    }
#endif
    // Left of the first pixel, a and c are zero, so the predictor is the byte above.
    for (size_t i = 0; i < Bpp && i < rowBytes; ++i)
        out[i] = static_cast<uint8_t>(in[i] + previous[i]);
    for (size_t i = Bpp; i < rowBytes; ++i)
        out[i] = static_cast<uint8_t>(in[i] +
                                      paethPredictor(out[i - Bpp], previous[i], previous[i - Bpp]));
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
