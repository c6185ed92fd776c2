// The shipped menu script and texts files, run headless as the game runs
// them: every element the game looks up, its class and choices, the moves
// between menus, the messages the game reads, and the layout on screen.
#include "LabelFit.h"
#include "game/ElementNames.h"
#include "game/TurnPrompt.h"
#include "gui/RulesPage.h"

#include "device/recording/RecordingDevice.h"
#include "engine/Renderer.h"
#include "engine/scene/GuiModelCache.h"
#include "engine/texture/TextureManager.h"
#include "gui/Font.h"
#include "gui/GuiButton.h"
#include "gui/GuiCamera.h"
#include "gui/GuiMesh.h"
#include "gui/GuiOption.h"
#include "gui/GuiText.h"
#include "gui/MenuSystem.h"
#include "gui/MenuTexts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <stdexcept>

namespace {

// The menu as the game builds it: script, texts, sort, the start-up events.
class ShippedMenu {
  public:
    explicit ShippedMenu(const std::string& textsFile) {
        std::filesystem::create_directory_symlink(DEZZARO_DATA_DIR, "data");
        renderer.createDevice(1024, 768, 1);
        menu.setRenderer(renderer);
        scriptRan = menu.loadScript("data/menu.lub", "data/" + textsFile);
        menu.update(0);
    }

    GuiElement& at(const std::string& name) {
        GuiElement* element = menu.findByName(name);
        if (!element)
            throw std::runtime_error("no element " + name);
        return *element;
    }

    // A press as the pointer logic raises it, handled in one update.
    void press(const std::string& name) {
        menu.postEvent(at(name).id, EVENT_STATE_PRESS, 0);
        menu.update(0);
    }

    std::vector<std::string> storedNames() {
        std::vector<std::string> names;
        for (StoredMessage message = menu.popStoredMessage(); !message.name.empty();
             message = menu.popStoredMessage())
            names.push_back(message.name);
        return names;
    }

    TempDir directory;
    RecordingDevice device;
    Renderer renderer{device};
    TextureManager textures{renderer};
    MenuSystem menu;
    bool scriptRan = false;
};

bool hasClass(const GuiElement& element, RequiredClass requiredClass) {
    switch (requiredClass) {
    case RequiredClass::Button:
        return dynamic_cast<const GuiButton*>(&element) != nullptr;
    case RequiredClass::Option:
        return dynamic_cast<const GuiOption*>(&element) != nullptr;
    case RequiredClass::Text:
        return dynamic_cast<const GuiText*>(&element) != nullptr;
    case RequiredClass::Camera:
        return dynamic_cast<const GuiCamera*>(&element) != nullptr;
    case RequiredClass::Any:
        break;
    }
    return true;
}

class ShippedMenuTest : public testing::TestWithParam<const char*> {};

INSTANTIATE_TEST_SUITE_P(Languages, ShippedMenuTest, testing::Values("menu.txt", "menu.fr.txt"),
                         [](const auto& info) {
                             return std::string(info.param) == "menu.txt" ? "English" : "French";
                         });

TEST_P(ShippedMenuTest, EveryElementTheGameFindsExistsWithItsClass) {
    ShippedMenu shipped(GetParam());
    EXPECT_TRUE(shipped.scriptRan);
    for (const RequiredElement& required : requiredElements()) {
        const GuiElement* element = shipped.menu.findByName(required.name);
        ASSERT_NE(element, nullptr) << required.name;
        EXPECT_TRUE(hasClass(*element, required.requiredClass)) << required.name;
    }
    // Picking needs the camera first.
    EXPECT_NE(dynamic_cast<const GuiCamera*>(shipped.menu.findById(1)), nullptr);
}

// The game selects these choices by number, and reads a choice back by its
// text: each option needs its count of distinct choices.
TEST_P(ShippedMenuTest, OptionsHaveTheirDistinctChoices) {
    ShippedMenu shipped(GetParam());
    std::vector<std::pair<std::string, int>> expected = {
        {"TXT_RESOLUTION_N", 3}, {"TXT_RESOLUTION_O", 3},  {"TXT_MUSIC_N", 2},
        {"TXT_MUSIC_O", 2},      {"TXT_SOUND_N", 2},       {"TXT_SOUND_O", 2},
        {"TXT_USECOEFF_N", 2},   {"TXT_NBSHOOT_INTER", 4}, {"GRAPH_INTERF_TEXT", kTurnPromptCount},
        {"TXT_DISPLAY_N", 2},    {"TXT_DISPLAY_O", 2},     {"OPT_RESLEGEND", 2},
        {"TXT_RECORD_NEWER", 2}};
    for (int n = 1; n <= 6; ++n)
        expected.push_back({"OPT_PLAYER" + std::to_string(n), 3});
    for (int n = 1; n <= 5; ++n) {
        expected.push_back({"OPT_SUBCOL" + std::to_string(n), 5});
        expected.push_back({"OPT_COL" + std::to_string(n), 5});
        expected.push_back({"OPT_RESCOL" + std::to_string(n), 5});
    }
    for (const auto& [name, count] : expected) {
        auto* option = dynamic_cast<GuiOption*>(&shipped.at(name));
        ASSERT_NE(option, nullptr) << name;
        ASSERT_EQ(option->choiceCount(), count) << name;
        std::set<std::u16string> texts;
        for (const GuiChoice& choice : option->choices) {
            EXPECT_FALSE(choice.text.empty()) << name;
            texts.insert(choice.text);
        }
        EXPECT_EQ(static_cast<int>(texts.size()), count) << name << " repeats a choice";
        option->selectChoice(count - 1);
        EXPECT_EQ(option->currentChoice(), count - 1) << name;
    }
}

// The game learns of a press only from the message naming the element.
TEST_P(ShippedMenuTest, EveryButtonTheGameReadsStoresItsName) {
    ShippedMenu shipped(GetParam());
    shipped.storedNames();
    for (const RequiredElement& required : requiredElements()) {
        if (required.requiredClass != RequiredClass::Button)
            continue;
        shipped.press(required.name);
        EXPECT_EQ(shipped.storedNames(), std::vector<std::string>{required.name});
    }
}

TEST_P(ShippedMenuTest, StartsOnTheMainMenuAlone) {
    ShippedMenu shipped(GetParam());
    EXPECT_TRUE(shipped.at("MENU_MAIN").isVisible());
    for (const char* name :
         {"MENU_OPTION", "MENU_PLAYER", "MENU_CREDIT", "MENU_SURETOQUIT", "MENU_SURETONEW",
          "MENU_PAUSE", "MENU_LEAVEGAME", "MENU_ENDGAME", "GAME", "TXT_PLAY_O", "BUTTON_CONTINUE",
          "TXT_KEPTPROBLEM1", "TXT_KEPTPROBLEM2", "TXT_RECORD_NEWER"})
        EXPECT_FALSE(shipped.at(name).isVisible()) << name;
    EXPECT_FALSE(shipped.at("GAME").hasFlag(GuiFlags::ACTIVE));
    // Sheet cells and the notice show texts but must not take the pointer.
    for (const char* name : {"TXT_COL1_YAM", "TXT_COL5_COEF2", "TXT_TOTAL", "GRAPH_INTERF_TEXT"})
        EXPECT_FALSE(shipped.at(name).hasFlag(GuiFlags::ACTIVE)) << name;
}

struct Move {
    const char* button;
    std::vector<const char*> shown;
    std::vector<const char*> hidden;
};

TEST_P(ShippedMenuTest, ButtonsMoveBetweenMenus) {
    const Move moves[] = {
        {"BUTTON_PLAY", {"MENU_PLAYER"}, {"MENU_MAIN"}},
        {"BUTTON_OPTION", {"MENU_OPTION"}, {"MENU_MAIN"}},
        {"BUTTON_CREDIT", {"MENU_CREDIT"}, {"MENU_MAIN"}},
        {"BUTTON_QUIT", {"MENU_SURETOQUIT"}, {"MENU_MAIN"}},
        {"BUTTON_OPTIONTOMAIN", {"MENU_MAIN"}, {"MENU_OPTION"}},
        {"BUTTON_PLAYERTOMAIN", {"MENU_MAIN"}, {"MENU_PLAYER"}},
        {"BUTTON_ENDTOMAIN", {"MENU_MAIN"}, {"MENU_ENDGAME"}},
        {"BUT_PAUSE_RETURN", {}, {"MENU_PAUSE"}},
        {"BUT_PAUSE_LEAVE", {"MENU_LEAVEGAME"}, {"MENU_PAUSE"}},
        {"BUTTON_LEAVE_NO", {"MENU_PAUSE"}, {"MENU_LEAVEGAME"}},
    };
    for (const Move& move : moves) {
        ShippedMenu shipped(GetParam());
        // Every menu up, as if the player came from anywhere.
        for (const char* name : {"MENU_MAIN", "MENU_OPTION", "MENU_PLAYER", "MENU_ENDGAME",
                                 "MENU_PAUSE", "MENU_LEAVEGAME"})
            shipped.at(name).flags |= GuiFlags::VISIBLE;
        for (const char* name : move.shown)
            shipped.at(name).flags &= ~GuiFlags::VISIBLE;
        shipped.press(move.button);
        for (const char* name : move.shown)
            EXPECT_TRUE(shipped.at(name).isVisible()) << move.button << " shows " << name;
        for (const char* name : move.hidden)
            EXPECT_FALSE(shipped.at(name).isVisible()) << move.button << " hides " << name;
    }
}

// Under the pointer a button's label changes to its hover look and back.
TEST_P(ShippedMenuTest, LabelsTakeTheHoverLookUnderThePointer) {
    ShippedMenu shipped(GetParam());
    for (const char* entry :
         {"PLAY",       "RULE",        "OPTION",    "CREDIT",   "QUIT",      "RESOLUTION",
          "MUSIC",      "SOUND",       "TOGAME",    "YES",      "NO",        "PAUSE_RETURN",
          "DISPLAY",    "PAUSE_LEAVE", "LEAVE_YES", "LEAVE_NO", "PLAYAGAIN", "CONTINUE",
          "WATCHAGAIN", "NEW_YES",     "NEW_NO"}) {
        const std::string base = std::string("TXT_") + entry;
        GuiElement& normal = shipped.at(base + "_N");
        GuiElement& over = shipped.at(base + "_O");
        const bool pause = std::string(entry).rfind("PAUSE_", 0) == 0;
        const int button = shipped.at((pause ? "BUT_" : "BUTTON_") + std::string(entry)).id;
        shipped.menu.postEvent(button, EVENT_STATE_OVER, 0);
        shipped.menu.update(0);
        EXPECT_FALSE(normal.hasFlag(GuiFlags::VISIBLE)) << entry;
        EXPECT_TRUE(over.hasFlag(GuiFlags::VISIBLE)) << entry;
        shipped.menu.postEvent(button, EVENT_STATE_NORMAL, 0);
        shipped.menu.update(0);
        EXPECT_TRUE(normal.hasFlag(GuiFlags::VISIBLE)) << entry;
        EXPECT_FALSE(over.hasFlag(GuiFlags::VISIBLE)) << entry;
    }
}

float worldX(const GuiElement& element) {
    return element.worldMatrix()->m[3][0];
}

// The game places the grand total under the last column in use from the
// red of GRID_MAINCOL1 and a step of 20 per column.
TEST_P(ShippedMenuTest, GrandTotalFollowsTheLastColumn) {
    ShippedMenu shipped(GetParam());
    const float base = shipped.at("GRID_MAINCOL1").colour[0];
    for (int columns = 1; columns <= 5; ++columns) {
        shipped.at("TXT_TOTAL").channels[0] = base - 17 + 20.0f * (columns - 1);
        shipped.menu.update(0);
        EXPECT_NEAR(worldX(shipped.at("TXT_TOTAL")),
                    worldX(shipped.at("GRID_MAINCOL" + std::to_string(columns))), 0.5f)
            << columns << " columns";
    }
}

// The box of every model in the world, after the game's own placing.
TEST_P(ShippedMenuTest, EveryModelFitsTheMenuSpace) {
    ShippedMenu shipped(GetParam());
    // The game's set-up: the turn panel moved from its 800 x 600 design
    // and six player boxes in two rows.
    for (const char* name :
         {"MENU_GRID", "GRAPH_PHOTO_INTER", "TXT_NAME_INTER", "GRAPH_AUTOMATIC"}) {
        float* channels = shipped.at(name).channels;
        channels[0] += channels[0] > 0 ? 112 : -112;
        channels[1] += channels[1] > 0 ? 84 : -84;
    }
    for (const char* name : {"GRAPH_NBSHOOT_INTER", "TXT_NBSHOOT_INTER", "BUT_NXTSHOOT",
                             "GRA_NXTSHOOTN", "GRA_NXTSHOOTO"}) {
        shipped.at(name).channels[0] *= 1.28f;
        shipped.at(name).channels[1] *= 1.28f;
    }
    for (int n = 1; n <= 6; ++n)
        shipped.at("SUB_PLAYER" + std::to_string(n)).channels[0] = -240.0f + 240 * ((n - 1) % 3);
    shipped.menu.update(5000); // past every entrance
    int models = 0;
    for (const auto& element : shipped.menu.elements()) {
        const auto* mesh = dynamic_cast<const GuiMesh*>(element.get());
        if (!mesh || !mesh->model())
            continue;
        ASSERT_TRUE(mesh->hasGeometry()) << element->name;
        ++models;
        const auto& m = mesh->world.m;
        for (const MeshVertex& vertex : mesh->model()->mesh.vertices) {
            const Vector3& p = vertex.position;
            const float x = p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0];
            const float y = p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1];
            ASSERT_LE(std::abs(x), 512.0f) << element->name;
            ASSERT_LE(std::abs(y), 384.0f) << element->name;
        }
    }
    EXPECT_GE(models, 65 + 90); // at least the sheet
}

// Every caption and choice fits the model it is drawn over, in both
// languages; the menu keeps its space at every resolution.
TEST_P(ShippedMenuTest, EveryLabelFitsItsBox) {
    ShippedMenu shipped(GetParam());
    std::vector<std::string> overflows;
    checkLabelFit(shipped.menu, [&](const std::string& line) { overflows.push_back(line); });
    EXPECT_EQ(overflows, std::vector<std::string>{});
}

// The width of a model's front in the menu's space.
float frontWidth(const GuiElement& element) {
    const auto* mesh = dynamic_cast<const GuiMesh*>(&element);
    if (!mesh || !mesh->hasGeometry())
        return 0;
    float least = 0, most = 0;
    for (const MeshVertex& vertex : mesh->model()->mesh.vertices) {
        least = std::min(least, vertex.position.x);
        most = std::max(most, vertex.position.x);
    }
    return (most - least) * element.channels[SCALE_X];
}

// A question's lines lie above its buttons, on no model of their own: each
// must fit the question's panel, with room on either side as a caption has.
TEST_P(ShippedMenuTest, EveryQuestionFitsItsPanel) {
    const struct {
        const char* panel;
        std::vector<const char*> lines;
    } questions[] = {{"GRA_QUIT_PANEL", {"TXT_SURETOQUIT"}},
                     {"GRA_LEAVE_PANEL", {"TXT_LEAVEGAME"}},
                     {"GRA_NEW_PANEL", {"TXT_SURETONEW1", "TXT_SURETONEW2"}}};
    ShippedMenu shipped(GetParam());
    for (const auto& question : questions) {
        const float room = frontWidth(shipped.at(question.panel)) - 2 * 10;
        ASSERT_GT(room, 0) << question.panel;
        for (const char* name : question.lines) {
            const GuiElement& line = shipped.at(name);
            ASSERT_FALSE(line.text.empty()) << name;
            const Font* font = shipped.menu.font(line.fontIndex);
            ASSERT_NE(font, nullptr) << name;
            EXPECT_LE(float(font->textWidth(line.text)), room) << name;
        }
    }
}

// Each texts file names the rules of its language, and they are shipped.
TEST_P(ShippedMenuTest, TheTextsNameTheRulesOfTheirLanguage) {
    MenuTexts texts;
    ASSERT_TRUE(readMenuTextsFile(std::string(DEZZARO_DATA_DIR) + "/" + GetParam(), texts));
    const std::string rules = rulesFileOf(texts);
    EXPECT_EQ(rules, std::string(GetParam()) == "menu.txt" ? "rules.txt" : "rules.fr.txt");
    EXPECT_TRUE(std::filesystem::is_regular_file(std::string(DEZZARO_DATA_DIR) + "/" + rules));
}

} // namespace
