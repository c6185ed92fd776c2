// Linked into every unit-test binary: SDL runs without a display or a sound
// card, whoever starts the tests (CTest, a debugger, a shell), even from a
// shell that names a real driver: a unit test must not reach an X server.
#include <cstdlib>

namespace {
const bool environmentSet = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return true;
}();
} // namespace
