/*
 * Checks how the rules text gets from a UTF-16 file to lines on a scrolling page. The wrapping
 * tests pass a made-up width function, so their line ends can be worked out by hand, while the
 * page tests use a real font on a recording device and count its calls. Loading reads and wraps
 * the file, drawing uploads and shows the lines between the margins, and scrolling moves the
 * position of the first line within limits that depend on the screen height. The remaining tests
 * cover decoding the file and choosing its name from the menu texts.
 */
#include "gui/RulesPage.h"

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

// Keeps one byte of each unit, so it is exact for ASCII only; è comes out as the single byte E8,
// not as UTF-8. That is enough for the expected lines and failure messages here.
std::string narrow(const std::u16string& s) {
    return std::string(s.begin(), s.end());
}

// Ten pixels a unit, a "W" twenty and an "i" five: widths, not counts,
// decide where a line ends.
int fixtureWidth(std::u16string_view line) {
    int width = 0;
    for (char16_t unit : line)
        width += unit == u'W' ? 20 : unit == u'i' ? 5 : 10;
    return width;
}

// The default width holds 48 units of ten pixels.
std::vector<std::string> wrapped(std::u16string_view text, int width = 480) {
    std::vector<std::string> lines;
    for (const std::u16string& line : wrapRules(text, width, fixtureWidth))
        lines.push_back(narrow(line));
    return lines;
}

// Writes the low byte of each unit first, matching the FF FE mark. The file is closed on return,
// so a caller can read it or append to it at once.
void writeUtf16(const std::string& path, std::u16string_view text, bool bom) {
    std::ofstream file(path, std::ios::binary);
    if (bom)
        file.write("\xFF\xFE", 2);
    for (char16_t c : text) {
        file.put(static_cast<char>(c & 0xFF));
        file.put(static_cast<char>(c >> 8));
    }
}

TEST(RulesWrapping, LinesAreCutAtBlanksBarsAndLineFeedsByWidth) {
    struct Case {
        const char* what;
        std::u16string text;
        // At 140, "abcd efgh ijkl" is 14 units of ten and just fits, while one more letter makes
        // 150. Five groups of four "i" take 100 plus four blanks of ten, again 140. Two groups of
        // four "W" already need 80 + 10 + 80 = 170, so each gets its own line.
        int width;
        // In the hyphen cases, 40 letters, a blank and "hyphen" take 470. Adding "ation" would
        // make 520, over 480, so the word breaks at the bar, and the hyphen brings the first line
        // to exactly 480.
        std::vector<std::string> lines;
    } cases[] = {
        {"a short line stays whole", u"Throw the dice", 480, {"Throw the dice"}},
        {"CR LF ends a line without its carriage return", u"One\r\nTwo", 480, {"One", "Two"}},
        {"a bar is never shown", u"dou|ble word", 480, {"double word"}},
        {"a blank line stays", u"a\r\n\r\nb", 480, {"a", "", "b"}},
        {"words that fit the width exactly stay on the line",
         u"abcd efgh ijkl",
         140,
         {"abcd efgh ijkl"}},
        {"the word that would cross the width starts the next line, the blank before it dropped",
         u"abcd efgh ijklm",
         140,
         {"abcd efgh", "ijklm"}},
        {"narrow letters fit more on a line",
         u"iiii iiii iiii iiii iiii",
         140,
         {"iiii iiii iiii iiii iiii"}},
        {"wide letters fewer", u"WWWW WWWW WWWW", 140, {"WWWW", "WWWW", "WWWW"}},
        {"a word wider than the page is cut where it fills a line, nothing lost",
         u"ab " + repeat(u"x", 30) + u" cd",
         100,
         {"ab", narrow(repeat(u"x", 10)), narrow(repeat(u"x", 10)), narrow(repeat(u"x", 10)),
          "cd"}},
        {"a word split at a bar ends the line with a hyphen",
         repeat(u"x", 40) + u" hyphen|ation",
         480,
         {narrow(repeat(u"x", 40) + u" hyphen-"), "ation"}},
        {"no hyphen before a part that starts with a sign",
         repeat(u"x", 40) + u" hyphen|.ation",
         480,
         {narrow(repeat(u"x", 40) + u" hyphen"), ".ation"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrapped(c.text, c.width), c.lines) << c.what;
}

TEST(RulesWrapping, NoWrappedLineIsWiderThanThePage) {
    std::u16string text = repeat(u"some|what long|er Words in a sen|tence ", 30);
    // The limit leaves room for one hyphen, ten pixels here, so a line broken at a bar may measure
    // up to 310.
    for (const std::u16string& line : wrapRules(text, 300, fixtureWidth))
        EXPECT_LE(fixtureWidth(line), 300 + fixtureWidth(u"-")) << narrow(line);
}

// The file holds the leading mark, three units with a second mark between the letters, and a lone
// byte: 2 + 6 + 1 = 9 bytes. Both marks and the lone byte are gone from the result. A missing file
// reads as empty text, the same as a file without any.
TEST(RulesFile, ByteOrderMarksAreSkippedAndAnOddByteDropped) {
    TempDir directory;
    writeUtf16("rules.txt", u"A\uFEFFB", true);
    {
        // Its own block closes the stream, so the extra byte is written out before the file is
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
    // Counts the primitives of a single draw. It clears the recorded calls first, so counts a test
    // still needs must be taken before calling it.
    int sprites() {
        device.clearCalls();
        page.draw(font, 600);
        return device.count(DeviceCall::DrawPrimitiveUp);
    }
    // The first line shown and the one after the last, so equal numbers mean that none is shown.
    std::pair<int, int> shown() const { return page.shownLines(600); }

    // The order of these members matters: the renderer is built on the device and the texture
    // manager on the renderer. Destruction runs backwards, so the page and the font go while all
    // three still exist.
    TempDir directory;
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

    // The pair is where the view starts and how much it shows, both as shares of all lines. It is
    // not a start and an end: at the bottom it reads 7/31 and 24/31, which add up to 1.
    EXPECT_EQ(page.view(600), std::make_pair(0.0f, 23 / 31.0f));
    page.scroll(10, 600);
    EXPECT_EQ(page.scrollPosition(), RulesPage::kTop) << "the first line stays at the top";
    page.scroll(-50, 600);
    EXPECT_EQ(page.scrollPosition(), 50);
    // 50 .. 650: 50 itself is on the margin, 70 .. 530 are in.
    EXPECT_EQ(shown(), std::make_pair(1, 25));
    // Asks for far more than is left: without the limit, 50 - 1000 would give -950.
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
    // The bottom margin is now at 974, and the last line, at 100 + 20 x 30 = 700, is above it.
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
    // Cleared before the load, so the final count covers the load and both draws together.
    device.clearCalls();
    page.load(font, "rules.txt");
    // With a single page the test could not show that each further page is uploaded too.
    ASSERT_GT(font.pageCount(), 1);
    EXPECT_EQ(device.count(DeviceCall::CreateTexture), 0) << "uploaded when drawn";
    // A screen tall enough for every line, drawn twice.
    page.draw(font, 100000);
    page.draw(font, 100000);
    // One texture for each page after two draws: the second draw added none.
    EXPECT_EQ(device.count(DeviceCall::CreateTexture), font.pageCount());
}

TEST_F(RulesPageDrawTest, AMissingFileLeavesThePageEmpty) {
    page.load(font, "missing.txt");
    EXPECT_EQ(page.lineCount(), 0);
    EXPECT_EQ(shown(), std::make_pair(0, 0));
    EXPECT_EQ(sprites(), 0);
    page.scroll(-10, 600);
    EXPECT_EQ(page.scrollPosition(), RulesPage::kTop);
    // With no lines the view is the whole page; a share computed as 0 / 0 would be NaN and fail
    // this comparison.
    EXPECT_EQ(page.view(600), std::make_pair(0.0f, 1.0f));
}

// The texts name the rules of their language; a name that could reach
// outside the data folder, or none, gives the English rules.
TEST(RulesFile, TheTextsNameTheRulesFile) {
    // Besides a plain name, the rows hold a path that climbs up, an absolute path, a leading dot,
    // an empty name and a letter outside ASCII. Each of these falls back to the default file.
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
        // Another record comes first, so the file must be found by its record's name and not by
        // its place.
        texts.records.push_back({1, "TXT_TITLE", u"x"});
        texts.records.push_back({2, "RULES_FILE", c.named});
        EXPECT_EQ(rulesFileOf(texts), c.file) << narrow(c.named);
    }
    EXPECT_EQ(rulesFileOf(MenuTexts{}), "rules.txt");
}

// The page measures with the font itself: a line of wide letters wraps
// sooner than one of narrow letters of the same count.
TEST_F(RulesPageDrawTest, LinesWrapAtThePageWidthInTheFont) {
    writeUtf16("rules.txt", repeat(u"WWW ", 40) + u"\r\n" + repeat(u"iii ", 40), true);
    page.load(font, "rules.txt");
    // Wraps the same text again with the page's width and the font's own measure. The page is
    // compared by its number of lines, and the width rules are then checked on this copy.
    auto wrapped = wrapRules(readUtf16File("rules.txt"), RulesPage::kTextWidth,
                             [this](std::u16string_view line) { return font.textWidth(line); });
    ASSERT_EQ(page.lineCount(), int(wrapped.size()));
    // Ends as the number of lines of wide letters, which is also the index of the first narrow
    // one.
    size_t wide = 0;
    while (wide < wrapped.size() && wrapped[wide].front() == u'W')
        ++wide;
    EXPECT_GT(wide, 1u);
    EXPECT_LT(wrapped.size() - wide, wide) << "narrow letters take fewer lines";
    for (size_t i = 0; i < wrapped.size(); ++i) {
        EXPECT_LE(font.textWidth(wrapped[i]), RulesPage::kTextWidth) << narrow(wrapped[i]);
        // The first word of the next line would not have fitted.
        bool lastOfParagraph = i + 1 == wide || i + 1 == wrapped.size();
        // The last line of a paragraph ends with its text and not for lack of room, so it is
        // exempt. The test also keeps the index i + 1 inside the list.
        if (!lastOfParagraph) {
            // Every word in the file has three letters, so three units are the whole next word.
            std::u16string next = wrapped[i + 1].substr(0, 3);
            EXPECT_GT(font.textWidth(wrapped[i] + u" " + next), RulesPage::kTextWidth);
        }
    }
}

} // namespace
