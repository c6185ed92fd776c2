#pragma once

#include <cstddef>
#include <cstdint>

// Undoes the PNG row filter `filter` (0 None, 1 Sub, 2 Up, 3 Average,
// 4 Paeth; anything above 4 is taken as Paeth) of the scanline `in`, writing
// the pixel bytes to `out`. `previous` is the row above, already unfiltered:
// all zero for the first row. The three rows may not overlap. bytesPerPixel
// is 1, 3 or 4.
void unfilterRow(int filter, const uint8_t* in, uint8_t* out, const uint8_t* previous,
                 size_t rowBytes, int bytesPerPixel);
