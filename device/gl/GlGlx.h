#pragma once

// Frames between buffer swaps (0 = at once). SDL 1.2 fixes the interval only
// when the window opens; the one chosen at device creation comes later,
// through the GLX extension where the driver has it.
void setGlSwapInterval(int interval);
