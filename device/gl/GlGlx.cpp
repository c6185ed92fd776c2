/*
 * Finds GLX extension calls by name at run time and sets the swap interval through the first of
 * two extensions that is there, Mesa's before SGI's.
 */
#include "device/gl/GlGlx.h"

#include <GL/glx.h>

void setGlSwapInterval(int interval) {
    using SwapIntervalMesa = int (*)(unsigned);
    using SwapIntervalSgi = int (*)(int);
    auto mesa = reinterpret_cast<SwapIntervalMesa>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalMESA")));
    if (mesa) {
        mesa(static_cast<unsigned>(interval));
        return;
    }
    auto sgi = reinterpret_cast<SwapIntervalSgi>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalSGI")));
    // The SGI extension takes only positive intervals, so with it alone a request for 0 leaves the
    // interval as it is.
    if (sgi && interval > 0)
        sgi(interval);
}

void (*glProcedure(const char* name))() {
    return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
}
