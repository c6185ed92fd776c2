// Linked into every unit-test binary: SDL runs without a display or a sound
// card, whoever starts the tests (CTest, a debugger, a shell).
#include <cstdlib>

namespace {
const bool environmentSet = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
} // namespace
