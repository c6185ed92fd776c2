/*
 * Pins down the option table the renderer is configured from: named integers, kept in the order in
 * which they were added. The tests fill a fresh RenderOptions, with registerDefaultOptions or by
 * hand, then read it back by name through get() and in order through forEach().
 */
#include "engine/RenderOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::vector<std::string> names(const RenderOptions& options) {
    std::vector<std::string> result;
    options.forEach([&](const char* name, int) { result.push_back(name); });
    return result;
}
} // namespace

TEST(RenderOptions, DefaultsAreRegisteredInTableOrder) {
    RenderOptions options;
    registerDefaultOptions(options);
    std::vector<std::string> registered = names(options);
    // An assertion, because the indexed reads below need the full list.
    ASSERT_EQ(registered.size(), 27u);
    EXPECT_EQ(registered.front(), "Render Target");
    EXPECT_EQ(registered[8], "Hardware VP : enabling");
    EXPECT_EQ(registered[16], "Texture : max width");
    EXPECT_EQ(registered.back(), "Pixel Shaders 2.0");
    EXPECT_EQ(options.get("Render Target"), 20);
    EXPECT_EQ(options.get("Texture : max width"), 256);
    EXPECT_EQ(options.get("Synchro VBL"), 1);
    EXPECT_EQ(options.get("Texture : 32bits"), 0);
}

TEST(RenderOptions, MissingNameReadsAsMinus666AndStaysUnregistered) {
    RenderOptions options;
    registerDefaultOptions(options);
    EXPECT_EQ(options.get("Texture : sepia"), RenderOptions::kMissing);
    EXPECT_EQ(options.get("texture : clamp"), RenderOptions::kMissing) << "names compare exactly";
    // The two failed reads above must not have added records.
    EXPECT_EQ(names(options).size(), 27u);
    options.set("Texture : sepia", 3);
    EXPECT_EQ(names(options).back(), "Texture : sepia");
    EXPECT_EQ(options.get("Texture : sepia"), 3);
    options.set("Render Target", 7);
    EXPECT_EQ(names(options).size(), 28u) << "setting a known name appends nothing";
    EXPECT_EQ(options.get("Render Target"), 7);
}

TEST(RenderOptions, SameChecksumDifferentNamesStayApart) {
    RenderOptions options;
    options.set("ab", 1);
    // Both names have the same letters, so a sum of the character codes is 195 for each. A lookup
    // by such a sum alone would overwrite the first value.
    options.set("ba", 2);
    EXPECT_EQ(options.get("ab"), 1);
    EXPECT_EQ(options.get("ba"), 2);
}

TEST(RenderOptions, OverlongNameIsCutButFindsItsRecord) {
    RenderOptions options;
    std::string longName(100, 'x');
    options.set(longName.c_str(), 5);
    // The lookup gets the full 100 characters, while the record holds the cut name, so get() has
    // to match them under the same limit as set().
    EXPECT_EQ(options.get(longName.c_str()), 5);
    EXPECT_EQ(names(options).front().size(), static_cast<size_t>(RenderOptions::kNameCapacity - 1));
    EXPECT_EQ(options.get(nullptr), RenderOptions::kMissing);
}
