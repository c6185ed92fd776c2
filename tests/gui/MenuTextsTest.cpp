/*
 * Encodes small NAME="text" files as UTF-16 bytes, parses them, and compares the records and the
 * number of problems with what each table row expects. A row holds a whole file as text, and one
 * parameterised test runs them all. Three separate tests cover what the table does not: a file
 * with an odd byte count, names narrowed to single bytes, and reading from disk.
 */
#include "gui/MenuTexts.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

std::vector<uint8_t> utf16le(const std::u16string& text) {
    std::vector<uint8_t> bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return bytes;
}

MenuTexts parse(const std::vector<uint8_t>& bytes) {
    return parseMenuTexts(bytes.data(), bytes.size());
}

struct Expected {
    int line;
    std::string name;
    std::u16string text;
};

struct TextsCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in the table.
    const char* title;
    std::u16string file;
    std::vector<Expected> records;
    // Only the number of problems is compared, not their lines or wording.
    size_t problems;
};

class MenuTextsCases : public testing::TestWithParam<TextsCase> {};

TEST_P(MenuTextsCases, GiveTheRecordsAndProblems) {
    const TextsCase& c = GetParam();
    const MenuTexts texts = parse(utf16le(c.file));
    // Stops the test on a mismatch, because the loop below indexes both lists by the expected
    // count.
    ASSERT_EQ(texts.records.size(), c.records.size());
    for (size_t i = 0; i < c.records.size(); ++i) {
        EXPECT_EQ(texts.records[i].line, c.records[i].line) << i;
        EXPECT_EQ(texts.records[i].name, c.records[i].name) << i;
        EXPECT_EQ(texts.records[i].text, c.records[i].text) << i;
    }
    EXPECT_EQ(texts.problems.size(), c.problems);
}

// A name of 127 units is kept, while one of 128 loses its whole line and counts as a problem.
const std::u16string longName(128, u'N');
const std::u16string longestName(127, u'N');
// Unlike a name, a text over the limit keeps its record: these 130 units are cut to 127, with one
// problem reported.
const std::u16string longText(130, u't');

INSTANTIATE_TEST_SUITE_P(
    Files, MenuTextsCases,
    testing::Values(
        TextsCase{"bom_and_crlf",
                  u"\uFEFFBUTTON_PLAY=\"Play\"\r\nTXT_QUIT_N=\"Quit\"\r\n",
                  {{1, "BUTTON_PLAY", u"Play"}, {2, "TXT_QUIT_N", u"Quit"}},
                  0},
        TextsCase{"no_bom_keeps_first_letter", u"A=\"x\"\r\n", {{1, "A", u"x"}}, 0},
        TextsCase{"bare_line_feed", u"A=\"x\"\nB=\"y\"\n", {{1, "A", u"x"}, {2, "B", u"y"}}, 0},
        TextsCase{"blank_lines_skipped", u"\r\nA=\"x\"\r\n\r\n", {{2, "A", u"x"}}, 0},
        TextsCase{"non_ascii_text_kept",
                  u"A=\"Cr\u00e9dits \u20ac\"\r\n",
                  {{1, "A", u"Cr\u00e9dits \u20ac"}},
                  0},
        TextsCase{"empty_text", u"A=\"\"\r\n", {{1, "A", u""}}, 0},
        TextsCase{"line_without_quotes", u"A=x\r\nB=\"y\"\r\n", {{2, "B", u"y"}}, 1},
        TextsCase{"line_without_equals", u"A \"x\"\r\nB=\"y\"\r\n", {{2, "B", u"y"}}, 1},
        TextsCase{"name_over_limit", longName + u"=\"x\"\r\nB=\"y\"\r\n", {{2, "B", u"y"}}, 1},
        TextsCase{
            "name_at_limit", longestName + u"=\"x\"\r\n", {{1, std::string(127, 'N'), u"x"}}, 0},
        TextsCase{"text_over_limit_is_cut",
                  u"A=\"" + longText + u"\"\r\nB=\"y\"\r\n",
                  {{1, "A", std::u16string(127, u't')}, {2, "B", u"y"}},
                  1},
        TextsCase{"missing_closing_quote_ends_with_line",
                  u"A=\"x\r\nB=\"y\"\r\n",
                  {{1, "A", u"x"}, {2, "B", u"y"}},
                  1},
        TextsCase{
            "truncated_last_line", u"A=\"x\"\r\nB=\"yy", {{1, "A", u"x"}, {2, "B", u"yy"}}, 1},
        TextsCase{"text_after_closing_quote_ignored",
                  u"A=\"x\" junk\r\nB=\"y\"\r\n",
                  {{1, "A", u"x"}, {2, "B", u"y"}},
                  0},
        TextsCase{"only_bom", u"\uFEFF", {}, 0}),
    [](const testing::TestParamInfo<TextsCase>& info) { return info.param.title; });

TEST(MenuTexts, OddByteCountIgnoresTheLastByte) {
    std::vector<uint8_t> bytes = utf16le(u"A=\"x\"\r\nB=\"y\"");
    bytes.push_back('"');
    const MenuTexts texts = parse(bytes);
    ASSERT_EQ(texts.records.size(), 2u);
    EXPECT_EQ(texts.records[1].text, u"y");
    ASSERT_EQ(texts.problems.size(), 1u);
    EXPECT_EQ(texts.problems[0].line, 0);
}

TEST(MenuTexts, NamesKeepTheLowByteOfEachUnit) {
    const MenuTexts texts = parse(utf16le(u"\u0141B=\"x\"\r\n"));
    ASSERT_EQ(texts.records.size(), 1u);
    // U+0141 loses its high byte and becomes 0x41, an "A". The literal is in two pieces because B
    // is a hex digit and would otherwise be read as part of the escape.
    EXPECT_EQ(texts.records[0].name, "\x41"
                                     "B");
}

TEST(MenuTexts, FileIsReadOrReportedMissing) {
    TempDir dir;
    MenuTexts texts;
    EXPECT_FALSE(readMenuTextsFile("menu.txt", texts));
    const std::vector<uint8_t> bytes = utf16le(u"\uFEFFA=\"x\"\r\n");
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before the read below.
    std::ofstream("menu.txt", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(readMenuTextsFile("menu.txt", texts));
    ASSERT_EQ(texts.records.size(), 1u);
    EXPECT_EQ(texts.records[0].text, u"x");
}

} // namespace
