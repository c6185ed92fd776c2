#include "app/FrameStats.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TEST(FrameStatsTest, MeanAndNinetyNinthPercentileOfTheFrameTimes) {
    FrameStats stats;
    stats.addFrame(-1, 4); // the first frame: CPU time only
    for (int i = 1; i <= 200; ++i)
        stats.addFrame(i <= 198 ? 10 : 100, 1);
    // 198 frames of 10 ms and 2 of 100 ms: the 198th of 200 is the 99th
    // percentile by nearest rank.
    EXPECT_EQ(stats.summary(), "frames 201, mean frame ms 10.90, p99 frame ms 10.00, game cpu ms "
                               "1.015, driver cpu ms 0.000, first menu frame ms -1");
    stats.addFrame(100, 1);
    EXPECT_NE(stats.summary().find("p99 frame ms 100.00"), std::string::npos);
}

// The driver's calls are taken out of the game's CPU time and shown apart.
TEST(FrameStatsTest, TheDriversTimeIsToldApartFromTheGames) {
    FrameStats stats;
    stats.addFrame(-1, 3, 2);
    stats.addFrame(10, 5, 1);
    EXPECT_NE(stats.summary().find("game cpu ms 2.500, driver cpu ms 1.500"), std::string::npos)
        << stats.summary();
}

// Spans of a watched meter land in the frame they were spent in.
TEST(FrameStatsTest, AFrameCountsTheDriverSpansWithinIt) {
    DriverTime driver;
    driver.setMetering(true);
    FrameStats stats;
    stats.watchDriver(&driver);
    stats.beginCpu();
    {
        DriverTime::Span span(driver);
        const double start = threadCpuMs();
        while (threadCpuMs() - start < 2) {
        }
    }
    stats.endCpu();
    stats.frameDrawn();
    EXPECT_GE(driver.totalMs(), 2);
    double game = -1, spent = -1;
    ASSERT_EQ(std::sscanf(stats.summary().c_str(),
                          "frames 1, mean frame ms %*f, p99 frame ms %*f, game cpu ms %lf, driver "
                          "cpu ms %lf",
                          &game, &spent),
              2)
        << stats.summary();
    EXPECT_GE(spent, 2);
    EXPECT_LT(game, spent);
}

TEST(FrameStatsTest, NoFramesAndTheFirstMenuFrameKeptOnce) {
    FrameStats stats;
    EXPECT_EQ(stats.summary(),
              "frames 0, mean frame ms 0.00, p99 frame ms 0.00, game cpu ms 0.000, "
              "driver cpu ms 0.000, first menu frame ms -1");
    stats.menuFrameDrawn();
    std::string first = stats.summary();
    EXPECT_EQ(first.find("first menu frame ms -1"), std::string::npos);
    EXPECT_GE(FrameStats::sinceProcessStart(), 0);
    stats.menuFrameDrawn();
    EXPECT_EQ(stats.summary(), first);
}

} // namespace
