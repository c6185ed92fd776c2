/*
 * Raises glibc's heap trim threshold on the first call; elsewhere it does nothing.
 */
#include "device/gl/GlDriverMemory.h"

#include <cstdlib> // names the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void keepFreedHeapTop() {
#if defined(__GLIBC__)
    static const bool kept = mallopt(M_TRIM_THRESHOLD, int(kKeptHeapTopBytes)) == 1;
    (void)kept;
#endif
}
