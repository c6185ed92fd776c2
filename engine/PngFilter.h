#pragma once

#include <cstddef>
#include <cstdint>

// Undoes the PNG row filter `filter` (0 None, 1 Sub, 2 Up, 3 Average,
// 4 Paeth; anything above 4 is taken as Paeth) on one scanline in place.
// `previous` is the row above, already unfiltered: all zero for the first row.
// bytesPerPixel is 1, 3 or 4.
void unfilterRow(int filter, uint8_t* row, const uint8_t* previous, size_t rowBytes,
                 int bytesPerPixel);
