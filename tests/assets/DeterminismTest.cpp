/*
 * Runs the whole asset generator twice into separate temporary folders and compares the results
 * file by file, so output that varies between runs fails here.
 */
#include "GeneratedAssets.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(Generator, WritesTheSameBytesEveryRun) {
    // Arrays rather than string literals, because mkdtemp writes the chosen name over the X
    // characters.
    char first[] = "/tmp/dezzaro-assets-first-XXXXXX",
         second[] = "/tmp/dezzaro-assets-again-XXXXXX";
    const std::string once = mkdtemp(first), again = mkdtemp(second);
    writeAllAssets(once);
    writeAllAssets(again);
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(once)) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        const std::string relative = fs::relative(entry.path(), once).string();
        SCOPED_TRACE(relative);
        ASSERT_TRUE(fs::exists(again + "/" + relative));
        // Comparing inside EXPECT_TRUE keeps a failure from printing the contents of both files.
        EXPECT_TRUE(readBytes(entry.path().string()) == readBytes(again + "/" + relative));
    }
    // The loop walks only the first folder; equal counts rule out extra files in the second.
    EXPECT_EQ(
        files,
        std::count_if(fs::recursive_directory_iterator(again), fs::recursive_directory_iterator(),
                      [](const fs::directory_entry& entry) { return entry.is_regular_file(); }));
    fs::remove_all(once);
    fs::remove_all(again);
}
