#include "game/ElementNames.h"

#include "game/ScoreSheet.h"

namespace {

void add(std::vector<RequiredElement>& list, RequiredClass requiredClass,
         std::initializer_list<const char*> names) {
    for (const char* name : names)
        list.push_back({name, requiredClass});
}

// prefix1 .. prefixN.
void addNumbered(std::vector<RequiredElement>& list, RequiredClass requiredClass,
                 const char* prefix, int count) {
    for (int n = 1; n <= count; ++n)
        list.push_back({numberedName(prefix, n), requiredClass});
}

std::vector<RequiredElement> build() {
    using C = RequiredClass;
    std::vector<RequiredElement> list;
    // Menus and their entries.
    add(list, C::Any,
        {"MENU", "MENU_MAIN", "MENU_OPTION", "MENU_PLAYER", "MENU_CREDIT", "MENU_SURETOQUIT",
         "MENU_PAUSE", "MENU_ENDGAME", "GAME"});
    add(list, C::Button,
        {"BUTTON_PLAY", "BUTTON_RULE", "BUTTON_OPTION", "BUTTON_CREDIT", "BUTTON_QUIT",
         "BUTTON_RESOLUTION", "BUTTON_MUSIC", "BUTTON_SOUND", "BUTTON_OPTIONTOMAIN",
         "BUTTON_NBPLAYER", "BUTTON_NBCOL", "BUT_USECOEFF", "BUTTON_TOGAME", "BUTTON_YES",
         "BUTTON_NO", "BUT_PAUSE_RETURN"});
    add(list, C::Any,
        {"TXT_PLAY_N", "TXT_PLAY_O", "TXT_RULE_N", "TXT_RULE_O", "TXT_OPTION_N", "TXT_OPTION_O",
         "TXT_CREDIT_N", "TXT_CREDIT_O", "TXT_QUIT_N", "TXT_QUIT_O"});
    add(list, C::Option,
        {"TXT_RESOLUTION_N", "TXT_RESOLUTION_O", "TXT_MUSIC_N", "TXT_MUSIC_O", "TXT_SOUND_N",
         "TXT_SOUND_O", "TXT_USECOEFF_N"});
    // Players and columns.
    addNumbered(list, C::Any, "SUB_PLAYER", 6);
    addNumbered(list, C::Button, "BUTTON_PLAYER", 6);
    addNumbered(list, C::Text, element_names::kSeatName, kMaxPlayers);
    addNumbered(list, C::Button, "BUTTON_CONTROL", 6);
    addNumbered(list, C::Option, element_names::kSeatControl, kMaxPlayers);
    addNumbered(list, C::Button, element_names::kSeatPhoto, kMaxPlayers);
    addNumbered(list, C::Option, "SUB_COL", 5);
    addNumbered(list, C::Button, "BUT_SUBCOL", 5);
    addNumbered(list, C::Option, "OPT_SUBCOL", 5);
    add(list, C::Camera, {"CAMERA"});
    // The game screen: turn panel, sheet, results.
    using namespace element_names;
    add(list, C::Option, {kNotice, kThrowsLeft});
    add(list, C::Button, {kThrowAgain});
    add(list, C::Any,
        {kSheet, kTurnPanel, kThrowAgainShown, kThrowAgainHover, kTurnPhoto, kTurnName,
         "GRAPH_NBSHOOT_INTER", kComputerMarker, kGrandTotal});
    addNumbered(list, C::Any, kColumnFrame, kMaxColumns);
    addNumbered(list, C::Any, kColumnGrid, kMaxColumns);
    addNumbered(list, C::Option, kColumnType, kMaxColumns);
    addNumbered(list, C::Any, kResultName, kMaxPlayers);
    addNumbered(list, C::Any, kResultScore, kMaxPlayers);
    for (int column = 0; column < kMaxColumns; ++column) {
        for (int category = 0; category < kCategoryCount; ++category)
            list.push_back({cellName(kCellButton, column, category), C::Button});
        for (int cell = 0; cell < kCellCount; ++cell)
            list.push_back({cellName(kCellText, column, cell), C::Any});
    }
    return list;
}

} // namespace

std::string numberedName(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

std::string cellName(const char* prefix, int column, int cell) {
    return numberedName(prefix, column + 1) + "_" + cellKey(cell);
}

const std::vector<RequiredElement>& requiredElements() {
    static const std::vector<RequiredElement> list = build();
    return list;
}

const char* requiredClassName(RequiredClass requiredClass) {
    switch (requiredClass) {
    case RequiredClass::Button:
        return "GuiButton";
    case RequiredClass::Option:
        return "GuiOption";
    case RequiredClass::Text:
        return "GuiText";
    case RequiredClass::Camera:
        return "GuiCamera";
    case RequiredClass::Any:
        break;
    }
    return "any class";
}
