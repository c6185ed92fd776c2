#pragma once

// A software GL driver (Mesa's llvmpipe) allocates the memory of each frame's
// drawing and frees it once the frame is drawn. By default the C library
// hands freed memory at the top of the heap back to the system and the next
// frame takes it again, page fault by page fault: with a few hundred draws a
// frame that costs more than the drawing. This keeps up to kKeptHeapTopBytes of
// freed memory for reuse; it is set once for the process, before the first
// window.
constexpr long kKeptHeapTopBytes = 64L << 20;

void keepFreedHeapTop();
