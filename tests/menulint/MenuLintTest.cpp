/*
 * Runs lintMenu on small menu folders and checks the number of problems it returns and the lines
 * it reports. The scripts start from the list of elements the game requires, so they follow that
 * list when it changes; the cases then add faults to them. Paths are relative to the working
 * directory, so a TempDir has to exist before any file is written. The table covers missing,
 * mistyped and dangling names, a missing rules file and a script error, while the last two tests
 * use a real font to check text room and label width.
 */
#include "MenuLint.h"
#include "game/ElementNames.h"

#include "engine/Scene3dsFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const char* creation(RequiredClass requiredClass) {
    switch (requiredClass) {
    case RequiredClass::Button:
        return "createButton";
    case RequiredClass::Option:
        return "createOption";
    case RequiredClass::Text:
        return "createText";
    case RequiredClass::Camera:
        return "createCamera";
    case RequiredClass::Any:
        break;
    }
    // An element of any class will do here, so the script makes a plain null one.
    return "createNull";
}

// Every element the game needs, each of its class, but for the changes:
// a name left out and a name created as a button.
std::string menuScript(const std::string& leftOut, const std::string& asButton) {
    std::string script;
    for (const RequiredElement& element : requiredElements()) {
        if (element.name == leftOut)
            continue;
        // The change shows only for a name whose required class is not already a button.
        const char* create =
            element.name == asButton ? "createButton" : creation(element.requiredClass);
        script += std::string(create) + "('" + element.name + "'" +
                  (element.requiredClass == RequiredClass::Camera ? ", 1, 1000, 0, 45" : "") +
                  ")\n";
    }
    return script;
}

// Writes UTF-16 with the low byte first, whatever the machine's own order. Binary mode keeps the
// \r\n pairs in the text from being altered. The data folder must already exist, since a failed
// open is not noticed here.
void writeTexts(const std::u16string& text) {
    std::ofstream out("data/menu.txt", std::ios::binary);
    for (char16_t unit : text)
        out << static_cast<char>(unit & 0xFF) << static_cast<char>(unit >> 8);
}

struct LintCase {
    // Also serves as the test's name, so it may hold only letters, digits and underscores.
    const char* title;
    std::string script;
    std::u16string texts;
    // The newline is added before the search, so an entry must match up to the end of its report
    // line, though not from its start.
    std::vector<std::string> lines; // each must appear
    int problems;
};

class MenuLintTest : public testing::TestWithParam<LintCase> {};

TEST_P(MenuLintTest, ListsTheProblems) {
    const LintCase& c = GetParam();
    TempDir directory;
    std::filesystem::create_directory("data");
    // The temporary stream closes at the end of the statement, so the script is fully on disk
    // before lintMenu reads it.
    std::ofstream("data/menu.lub") << c.script;
    // A rules file that cannot be found counts as a problem, so an empty one is put in place.
    std::ofstream("data/rules.txt") << "";
    writeTexts(c.texts);
    std::ostringstream out;
    // Keeps the script's error messages out of the test output; the captured text is dropped.
    testing::internal::CaptureStderr();
    EXPECT_EQ(lintMenu("data/", out), c.problems);
    testing::internal::GetCapturedStderr();
    const std::string report = out.str();
    for (const std::string& line : c.lines)
        EXPECT_NE(report.find(line + "\n"), std::string::npos) << line << "\n" << report;
    // The report ends in a newline, so the search starts one character before it and finds the end
    // of the line above the summary. With a single line the result is npos, and adding 1 wraps to
    // 0, the start of the report.
    const size_t last = report.rfind('\n', report.size() - 2);
    // The element count relies on how the cases are built: one with problems leaves out exactly
    // one required element, and one without leaves out none. A new case must keep to this.
    EXPECT_EQ(report.substr(last + 1),
              std::to_string(requiredElements().size() - 1 + (c.problems == 0 ? 1 : 0)) +
                  " elements, " + std::to_string(c.problems) + " problems\n");
    // lintMenu must leave the working directory as it found it.
    EXPECT_EQ(std::filesystem::current_path(), directory.path());
}

const std::u16string kTexts = u"\uFEFFBUTTON_PLAY=\"Play\"\r\nTXT_RESOLUTION_N=\"800\"\r\n"
                              u"TXT_RESOLUTION_N=\"1024\"\r\n";

// Every problem a case causes is among its listed lines, so the eight lines of the third case
// match its count of 8. An option with 0 choices is reported but is no problem, and RULES_FILE is
// not taken for an element's name. In the last case the error comes after the elements are
// created, so only the camera left out and the stop itself count.
INSTANTIATE_TEST_SUITE_P(
    Menus, MenuLintTest,
    testing::Values(
        LintCase{
            "complete",
            menuScript("", ""),
            kTexts,
            {"GuiCamera: 1", "option TXT_RESOLUTION_N: 2 choices", "option OPT_PLAYER1: 0 choices"},
            0},
        LintCase{"one_missing_one_mistyped",
                 menuScript("BUTTON_YES", "OPT_PLAYER1"),
                 kTexts,
                 {"missing BUTTON_YES (GuiButton)",
                  "wrong class OPT_PLAYER1: GuiButton, expected GuiOption"},
                 2},
        LintCase{"names_that_match_nothing",
                 menuScript("MENU_PAUSE", "") + "loadAction('ACTION_VISIBLE', 'MENU')\n" +
                     "catchEvent('EVENT_STATE_PRESS', 'BUTTON_PLAYY')\n"
                     "loadAction('ACTION_VISIBLE', 'MENU_MAINN')\n"
                     "loadAction('ACTION_ANIM', 'NO_ANIM', 0)\n"
                     "catchEvent('EVENT_BEGIN') loadAction('ACTION_STORE', 'MENU')\n",
                 kTexts + u"BUTTON_PLAYY=\"Play\"\r\nBROKEN\r\n",
                 {"missing MENU_PAUSE (any class)", "EVENT_STATE_PRESS: BUTTON_PLAYY names nothing",
                  "ACTION_VISIBLE: MENU_MAINN names nothing", "ACTION_ANIM: NO_ANIM names nothing",
                  "ACTION_STORE: target id 0 names nothing",
                  "texts line 4: BUTTON_PLAYY names no element", "texts line 5: no equals sign",
                  "ACTION_VISIBLE: event source id -1 names nothing"},
                 8},
        LintCase{"rules_file_the_texts_name_is_missing",
                 menuScript("BUTTON_YES", ""),
                 kTexts + u"RULES_FILE=\"rules.xx.txt\"\r\n",
                 {"missing BUTTON_YES (GuiButton)", "no rules file data/rules.xx.txt"},
                 2},
        LintCase{
            "script_error",
            menuScript("CAMERA", "") + "createNull(nil .. 1)\n",
            kTexts,
            {"missing CAMERA (GuiCamera)", "the script stopped on an error (its message is above)"},
            2}),
    [](const testing::TestParamInfo<LintCase>& info) { return info.param.title; });

// Sixteen characters of 48 points need more room than a text page has: the
// game gives such a field no slot, so it shows and takes no text.
TEST(MenuLintFieldsTest, AFieldWithoutRoomForItsSlotIsAProblem) {
    TempDir directory;
    std::filesystem::create_directory("data");
    std::filesystem::copy_file(DEZZARO_TEST_FONT, "data/font.ttf");
    std::ofstream("data/rules.txt") << "";
    // The first font loaded has index 0, the number the report gives for the field.
    std::ofstream("data/menu.lub")
        << "loadFont('font.ttf', 48, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 'NORMAL')\n"
        << menuScript("", "")
        << "createText('WIDE') setNbChar(16)\ncreateText('NARROW') setNbChar(12)\n";
    writeTexts(kTexts + u"NARROW=\"Bob\"\r\n");
    std::ostringstream out;
    testing::internal::CaptureStderr();
    EXPECT_EQ(lintMenu("data", out), 1) << out.str();
    testing::internal::GetCapturedStderr();
    EXPECT_NE(out.str().find("text field WIDE: no page has room for 16 characters in font 0; it "
                             "shows and takes no text\n"),
              std::string::npos)
        << out.str();
    EXPECT_EQ(out.str().find("NARROW:"), std::string::npos) << out.str();
}

// A label is measured with its font against the model it is drawn over: a
// caption in a wide box fits, an option's one long choice in a narrow box
// (60 wide, 40 inside the padding) is a problem of its own; a label over no
// model is not measured.
TEST(MenuLintFitTest, ALabelWiderThanItsBoxIsAProblem) {
    TempDir directory;
    std::filesystem::create_directory("data");
    std::filesystem::copy_file(DEZZARO_TEST_FONT, "data/font.ttf");
    std::ofstream("data/rules.txt") << "";
    Scene3dsFixture model;
    // The square is 20 wide, so a scale of 10 makes a box 200 wide and a scale of 3 one 60 wide,
    // which leaves 40 after a padding of 10 on either side.
    model.addMesh("square", {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {},
                  {{0, 1, 2}, {0, 2, 3}});
    ASSERT_TRUE(model.save("data/square.3ds"));
    std::ofstream("data/menu.lub")
        << "loadFont('font.ttf', 22, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 'NORMAL')\n"
        << menuScript("", "")
        << "createButton('WIDE_BOX') loadMesh('square.3ds') setScale(10, 1, 1)\n"
           "createGraphic('FITS') setPosition(0, 0, 2)\n"
           "createButton('NARROW_BOX') loadMesh('square.3ds') setPosition(0, 100, 0) "
           "setScale(3, 1, 1)\n"
           "createOption('OVERFLOWS') setPosition(0, 100, 2)\n"
           "createGraphic('NO_BOX') setPosition(0, -100, 2)\n";
    // Choices count from 0, so the long text is choice 1. NO_BOX has the same text, which shows
    // that only the missing box spares it.
    writeTexts(kTexts + u"FITS=\"Play\"\r\nOVERFLOWS=\"x\"\r\nOVERFLOWS=\"Much too wide\"\r\n"
                        u"NO_BOX=\"Much too wide\"\r\n");
    std::ostringstream out;
    testing::internal::CaptureStderr();
    EXPECT_EQ(lintMenu("data", out), 1) << out.str();
    testing::internal::GetCapturedStderr();
    const std::string report = out.str();
    const size_t overflow = report.find("label OVERFLOWS choice 1: ");
    ASSERT_NE(overflow, std::string::npos) << report;
    // The measured width before this text depends on the font, so it is left unchecked; searching
    // from the label's position ties the box to that label.
    EXPECT_NE(report.find(" wide, NARROW_BOX holds 40\n", overflow), std::string::npos) << report;
    EXPECT_EQ(report.find("label FITS"), std::string::npos) << report;
    EXPECT_EQ(report.find("label NO_BOX"), std::string::npos) << report;
    // The summary keeps the plural even for the single problem found here.
    EXPECT_NE(report.find(" problems\n"), std::string::npos);
}

} // namespace
