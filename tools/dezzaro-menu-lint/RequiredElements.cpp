/*
 * Holds the table of element names the menu must provide, each with the class it must have, and
 * turns those classes into printable names. build puts the table together from literal lists and
 * from numbered families, using add and addNumbered, and requiredElements keeps the one result for
 * the whole run. The linter looks up each entry in the menu and compares class names, so a change
 * here directly changes what is reported.
 */
#include "RequiredElements.h"

namespace {

void add(std::vector<RequiredElement>& list, RequiredClass requiredClass,
         std::initializer_list<const char*> names) {
    for (const char* name : names)
        list.push_back({name, requiredClass});
}

// prefix1 .. prefixN, each followed by suffix.
void addNumbered(std::vector<RequiredElement>& list, RequiredClass requiredClass,
                 const std::string& prefix, int count, const std::string& suffix = "") {
    // Numbering starts at 1 and includes count: "TXT_PLAYER" with 6 gives TXT_PLAYER1 to
    // TXT_PLAYER6.
    for (int n = 1; n <= count; ++n)
        list.push_back({prefix + std::to_string(n) + suffix, requiredClass});
}

// The order of the calls is the order in which the linter reports its findings. C::Any asks only
// that the name exists, while the other classes also make a wrong type a problem.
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
    addNumbered(list, C::Text, "TXT_PLAYER", 6);
    addNumbered(list, C::Button, "BUTTON_CONTROL", 6);
    addNumbered(list, C::Option, "OPT_PLAYER", 6);
    // These are required as buttons in spite of the GRAPH_ prefix, so the class can't be inferred
    // from the name.
    addNumbered(list, C::Button, "GRAPH_PHOTO", 6);
    addNumbered(list, C::Option, "SUB_COL", 5);
    addNumbered(list, C::Button, "BUT_SUBCOL", 5);
    addNumbered(list, C::Option, "OPT_SUBCOL", 5);
    add(list, C::Camera, {"CAMERA"});
    // The game screen: turn panel, sheet, results.
    add(list, C::Option, {"GRAPH_INTERF_TEXT", "TXT_NBSHOOT_INTER"});
    add(list, C::Button, {"BUT_NXTSHOOT"});
    add(list, C::Any,
        {"MENU_GRID", "MENU_INTERFACE", "GRA_NXTSHOOTN", "GRA_NXTSHOOTO", "GRAPH_PHOTO_INTER",
         "TXT_NAME_INTER", "GRAPH_NBSHOOT_INTER", "GRAPH_AUTOMATIC", "TXT_TOTAL"});
    addNumbered(list, C::Any, "GRID_MAINCOL", 5);
    addNumbered(list, C::Any, "GRID_COL", 5);
    addNumbered(list, C::Option, "OPT_COL", 5);
    addNumbered(list, C::Any, "TXT_RESPLAYER", 6);
    addNumbered(list, C::Any, "TXT_SCOREPLAYER", 6);
    // The strings become the ends of element names, so they must match the script letter for
    // letter.
    const char* const categories[] = {"1",    "2",    "3",     "4",     "5",     "6",  "MINI",
                                      "MAXI", "FULL", "CARRE", "SUITE", "EIGHT", "YAM"};
    // These cells get a TXT_ element only; no button is required for them.
    const char* const extraCells[] = {"BON1", "COEF1", "TOT1", "TOT2", "COEF2"};
    // Each column adds 13 buttons, 13 category texts and 5 extra cells, 31 entries, or 155 for the
    // five columns. Column 2 with "FULL" gives BUT_COL2_FULL and TXT_COL2_FULL.
    for (int column = 1; column <= 5; ++column) {
        const std::string number = std::to_string(column);
        for (const char* category : categories)
            list.push_back({"BUT_COL" + number + "_" + category, C::Button});
        for (const char* category : categories)
            list.push_back({"TXT_COL" + number + "_" + category, C::Any});
        for (const char* cell : extraCells)
            list.push_back({"TXT_COL" + number + "_" + cell, C::Any});
    }
    return list;
}

} // namespace

const std::vector<RequiredElement>& requiredElements() {
    // Built on the first call and kept until the program ends, so callers may hold the reference
    // and its entries.
    static const std::vector<RequiredElement> list = build();
    return list;
}

const char* requiredClassName(RequiredClass requiredClass) {
    // Without a default label, a compiler can warn when a new class has no case. Any leaves the
    // switch and gets the text below, which is no class name, so callers must test for Any before
    // comparing.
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
