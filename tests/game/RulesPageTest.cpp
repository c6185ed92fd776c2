/*
 * Checks how the rules text gets from a UTF-16 file to the screen: reading the file, wrapping its
 * text into lines, scrolling those lines between the margins and drawing them. The wrapping and
 * file tests call free functions; the page tests load a file into a RulesPage and draw it through
 * a recording device, whose counted calls show what was drawn or uploaded. Positions are in pixels
 * and grow downwards, so a negative scroll moves the text up and shows later lines.
 */
#include "game/RulesPage.h"

#include "device/recording/RecordingDevice.h"
#include "engine/Renderer.h"
#include "engine/texture/TextureManager.h"
#include "gui/Font.h"
#include "gui/MenuTexts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

std::u16string repeat(std::u16string_view piece, int times) {
    std::u16string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Keeps one char of each unit, which is exact for ASCII only; other characters come out changed,
// so it suits plain test texts and failure messages.
std::string narrow(const std::u16string& s) {
    return std::string(s.begin(), s.end());
}

std::vector<std::string> wrapped(std::u16string_view text) {
    std::vector<std::string> lines;
    for (const std::u16string& line : wrapRules(text))
        lines.push_back(narrow(line));
    return lines;
}

// Writes each unit low byte first, to match the FF FE mark. Binary mode keeps the 0x0A byte of a
// line feed from being expanded on Windows, which would shift the bytes after it.
void writeUtf16(const std::string& path, std::u16string_view text, bool bom) {
    std::ofstream file(path, std::ios::binary);
    if (bom)
        file.write("\xFF\xFE", 2);
    for (char16_t c : text) {
        file.put(static_cast<char>(c & 0xFF));
        file.put(static_cast<char>(c >> 8));
    }
}

TEST(RulesWrapping, LinesAreCutAtBlanksBarsAndLineFeeds) {
    // A split line keeps its trailing blank: nine words of "abcd " make 45 units. The hyphen
    // counts too: 40 + 7 + 1 = 48 just fits, while the whole word would need 52.
    struct Case {
        const char* what;
        std::u16string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"a short line stays whole", u"Throw the dice", {"Throw the dice"}},
        {"CR LF ends a line without its carriage return", u"One\r\nTwo", {"One", "Two"}},
        {"a bar is never shown", u"dou|ble word", {"double word"}},
        {"a blank line stays", u"a\r\n\r\nb", {"a", "", "b"}},
        // Words of four units and a blank: a tenth would pass 48 units.
        {"a line longer than 48 units is split at a blank",
         repeat(u"abcd ", 12),
         {narrow(repeat(u"abcd ", 9)), narrow(repeat(u"abcd ", 3))}},
        {"a word split at a bar ends the line with a hyphen",
         repeat(u"x", 40) + u" hyphen|ation",
         {narrow(repeat(u"x", 40) + u" hyphen-"), "ation"}},
        {"no hyphen before a part that starts with a sign",
         repeat(u"x", 40) + u" hyphen|.ation",
         {narrow(repeat(u"x", 40) + u" hyphen"), ".ation"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrapped(c.text), c.lines) << c.what;
}

TEST(RulesWrapping, NoWrappedLineIsWiderThanThePage) {
    // Words with bars are used because a hyphen added at a split could push a full line past the
    // width.
    std::u16string text = repeat(u"some|what long|er words in a sen|tence ", 30);
    for (const std::u16string& line : wrapRules(text))
        EXPECT_LE(line.size(), static_cast<size_t>(kRulesWidth)) << narrow(line);
}

TEST(RulesFile, ByteOrderMarksAreSkippedAndAnOddByteDropped) {
    TempDir directory;
    // The second mark stands inside the text: it is dropped there as well, not only at the start.
    writeUtf16("rules.txt", u"A\uFEFFB", true);
    {
        // The inner block closes the stream, so the lone ninth byte is in the file before it is
        // read.
        std::ofstream file("rules.txt", std::ios::binary | std::ios::app);
        file.put('C');
    }
    EXPECT_EQ(readUtf16File("rules.txt"), u"AB");
    EXPECT_EQ(readUtf16File("missing.txt"), u"");
}

struct RulesPageDrawTest : ::testing::Test {
    void SetUp() override {
        ASSERT_EQ(renderer.createDevice(800, 600, 2), 1);
        ASSERT_EQ(font.attach(renderer), 1);
        ASSERT_EQ(font.open(DEZZARO_TEST_FONT, 22), 1);
    }
    // Clears the recorded calls first, so that the count covers this one draw and not the set-up
    // or an earlier draw.
    int sprites() {
        device.clearCalls();
        page.draw(font, 600);
        return device.count(DeviceCall::DrawPrimitiveUp);
    }
    // The first line shown and the one after the last, so equal numbers mean that no line is
    // shown.
    std::pair<int, int> shown() const { return page.shownLines(600); }

    TempDir directory;
    // The order matters: the renderer is built on the device, and must be destroyed before it.
    RecordingDevice device;
    Renderer renderer{device};
    TextureManager textures{renderer};
    Font font;
    RulesPage page;
};

TEST_F(RulesPageDrawTest, OnlyLinesStrictlyInsideTheMarginsAreDrawnAndScrollingStopsAtBothEnds) {
    std::u16string text;
    for (int i = 0; i < 30; ++i)
        text += u"Line\r\n";
    text += u"End";
    writeUtf16("rules.txt", text, true);
    page.load(font, "rules.txt");
    ASSERT_EQ(page.lineCount(), 31);
    // From y = 100 down by 20: 100 .. 540 lie inside 50 < y < 550.
    EXPECT_EQ(shown(), std::make_pair(0, 23));
    EXPECT_GT(sprites(), 0);

    EXPECT_EQ(page.view(600), std::make_pair(0.0f, 23 / 31.0f));
    page.scroll(10, 600);
    EXPECT_EQ(page.scrollPosition(), RulesPage::kTop) << "the first line stays at the top";
    page.scroll(-50, 600);
    EXPECT_EQ(page.scrollPosition(), 50);
    // 50 .. 650: 50 itself is on the margin, 70 .. 530 are in.
    EXPECT_EQ(shown(), std::make_pair(1, 25));
    // A hundred steps of 10 would reach -950, far past the end, so the position must be held at
    // its limit.
    for (int i = 0; i < 100; ++i)
        page.scroll(-10, 600);
    // The last line stops a line above the bottom margin: 530 = -70 + 20 x 30.
    EXPECT_EQ(page.scrollPosition(), -70);
    EXPECT_EQ(shown(), std::make_pair(7, 31)) << "the last line stays in view";
    EXPECT_EQ(page.view(600), std::make_pair(7 / 31.0f, 24 / 31.0f));
    for (int i = 0; i < 3; ++i)
        page.scroll(10, 600);
    EXPECT_EQ(shown(), std::make_pair(5, 30)) << "at y = 550 line 30 is on the margin";
    // A taller screen holds every line: the page does not move.
    page.leave();
    // The last line lies at 100 + 20 x 30 = 700, well above the bottom margin at 974.
    page.scroll(-10, 1024);
    EXPECT_EQ(page.scrollPosition(), RulesPage::kTop);
    EXPECT_EQ(page.view(1024), std::make_pair(0.0f, 1.0f));
    page.leave();
    EXPECT_EQ(page.scrollPosition(), RulesPage::kTop);
}

TEST_F(RulesPageDrawTest, EveryPageOfTheLinesIsUploadedOnce) {
    std::u16string text;
    for (int i = 0; i < 12; ++i)
        text += repeat(u"wide words ", 4) + u"\n";
    writeUtf16("rules.txt", text, false);
    // Forgets the textures made during set-up, so that the counts below are those of this page's
    // text alone.
    device.clearCalls();
    page.load(font, "rules.txt");
    ASSERT_GT(font.pageCount(), 1);
    EXPECT_EQ(device.count(DeviceCall::CreateTexture), 0) << "uploaded when drawn";
    // A screen tall enough for every line, drawn twice.
    page.draw(font, 100000);
    // The second draw must find the textures of the first; uploading again would double the count.
    page.draw(font, 100000);
    EXPECT_EQ(device.count(DeviceCall::CreateTexture), font.pageCount());
}

TEST_F(RulesPageDrawTest, AMissingFileLeavesThePageEmpty) {
    page.load(font, "missing.txt");
    EXPECT_EQ(page.lineCount(), 0);
    EXPECT_EQ(shown(), std::make_pair(0, 0));
    EXPECT_EQ(sprites(), 0);
    page.scroll(-10, 600);
    EXPECT_EQ(page.scrollPosition(), RulesPage::kTop);
    // With no lines there is no share to divide out, so the page counts as wholly in view.
    EXPECT_EQ(page.view(600), std::make_pair(0.0f, 1.0f));
}

// The texts name the rules of their language; a name that could reach
// outside the data folder, or none, gives the English rules.
TEST(RulesFile, TheTextsNameTheRulesFile) {
    const struct {
        std::u16string named;
        const char* file;
    } cases[] = {{u"rules.fr.txt", "rules.fr.txt"},
                 {u"../config.ini", "rules.txt"},
                 {u"/etc/passwd", "rules.txt"},
                 {u".hidden", "rules.txt"},
                 {u"", "rules.txt"},
                 {u"règles.txt", "rules.txt"}};
    for (const auto& c : cases) {
        MenuTexts texts;
        // An unrelated record comes first, so the file must be found by its record's name and not
        // by its place.
        texts.records.push_back({1, "TXT_TITLE", u"x"});
        texts.records.push_back({2, "RULES_FILE", c.named});
        EXPECT_EQ(rulesFileOf(texts), c.file) << narrow(c.named);
    }
    EXPECT_EQ(rulesFileOf(MenuTexts{}), "rules.txt");
}

} // namespace
