#include "app/FrameStats.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameStatsTest, MeanAndNinetyNinthPercentileOfTheFrameTimes) {
    FrameStats stats;
    stats.addFrame(-1, 4); // the first frame: CPU time only
    for (int i = 1; i <= 200; ++i)
        stats.addFrame(i <= 198 ? 10 : 100, 1);
    // 198 frames of 10 ms and 2 of 100 ms: the 198th of 200 is the 99th
    // percentile by nearest rank.
    EXPECT_EQ(stats.summary(), "frames 201, mean frame ms 10.90, p99 frame ms 10.00, game cpu ms "
                               "1.015, first menu frame ms -1");
    stats.addFrame(100, 1);
    EXPECT_NE(stats.summary().find("p99 frame ms 100.00"), std::string::npos);
}

TEST(FrameStatsTest, NoFramesAndTheFirstMenuFrameKeptOnce) {
    FrameStats stats;
    EXPECT_EQ(stats.summary(),
              "frames 0, mean frame ms 0.00, p99 frame ms 0.00, game cpu ms 0.000, "
              "first menu frame ms -1");
    stats.menuFrameDrawn();
    std::string first = stats.summary();
    EXPECT_EQ(first.find("first menu frame ms -1"), std::string::npos);
    EXPECT_GE(FrameStats::sinceProcessStart(), 0);
    stats.menuFrameDrawn();
    EXPECT_EQ(stats.summary(), first);
}

} // namespace
