#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// CTest also runs this with real drivers named in the environment
// (unit_tests_force_dummy_sdl_drivers).
TEST(TestEnvironment, SdlRunsOnDummyDrivers) {
    const char* video = std::getenv("SDL_VIDEODRIVER");
    const char* audio = std::getenv("SDL_AUDIODRIVER");
    ASSERT_NE(video, nullptr);
    ASSERT_NE(audio, nullptr);
    EXPECT_STREQ(video, "dummy");
    EXPECT_STREQ(audio, "dummy");
}

} // namespace
