#pragma once

// The few GLX calls the GL device needs, kept apart from the rest because
// the X11 headers define names such as None and Always.

// Frames between buffer swaps (0 = at once). SDL 1.2 fixes the interval only
// when the window opens; the one chosen at device creation comes later,
// through the GLX extension where the driver has it.
void setGlSwapInterval(int interval);

// The entry point of a GL extension call, or nullptr where the driver has
// none; the library exports only the core ones.
void (*glProcedure(const char* name))();
