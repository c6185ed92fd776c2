#pragma once

#include <string>
#include <vector>

// The names of the elements the game looks up in the menu the script built:
// one table, read by the game and by the menu lint alike.
namespace element_names {

// The game screen: the sheet, the turn panel and the results.
inline constexpr const char* kSheet = "MENU_GRID";
inline constexpr const char* kTurnPanel = "MENU_INTERFACE";
inline constexpr const char* kResults = "MENU_ENDGAME";
inline constexpr const char* kNotice = "GRAPH_INTERF_TEXT";
inline constexpr const char* kThrowsLeft = "TXT_NBSHOOT_INTER";
inline constexpr const char* kThrowAgain = "BUT_NXTSHOOT";
inline constexpr const char* kThrowAgainShown = "GRA_NXTSHOOTN";
inline constexpr const char* kThrowAgainHover = "GRA_NXTSHOOTO";
inline constexpr const char* kTurnPhoto = "GRAPH_PHOTO_INTER";
inline constexpr const char* kTurnName = "TXT_NAME_INTER";
inline constexpr const char* kComputerMarker = "GRAPH_AUTOMATIC";
inline constexpr const char* kGrandTotal = "TXT_TOTAL";
// Numbered from 1: per column.
inline constexpr const char* kColumnFrame = "GRID_MAINCOL";
inline constexpr const char* kColumnGrid = "GRID_COL";
inline constexpr const char* kColumnType = "OPT_COL";
// Per seat.
inline constexpr const char* kSeatPhoto = "GRAPH_PHOTO";
inline constexpr const char* kSeatControl = "OPT_PLAYER";
inline constexpr const char* kSeatName = "TXT_PLAYER";
inline constexpr const char* kResultName = "TXT_RESPLAYER";
inline constexpr const char* kResultScore = "TXT_SCOREPLAYER";
inline constexpr const char* kResultWinner = "GRAPH_WINNER";
// A cell's text and button: prefix, column from 1, "_", the cell's key.
inline constexpr const char* kCellText = "TXT_COL";
inline constexpr const char* kCellButton = "BUT_COL";

} // namespace element_names

// prefix followed by n, as the numbered elements are named.
std::string numberedName(const char* prefix, int n);
// The text (kCellText) or button (kCellButton) of a cell of column 0..4.
std::string cellName(const char* prefix, int column, int cell);

// The class an element needs for the way the game uses it.
enum class RequiredClass {
    Any,    // the game only shows, hides, moves or labels it
    Button, // pressed, and shows pictures in its states
    Option, // the game sets or reads its choice
    Text,   // an editable field
    Camera,
};

struct RequiredElement {
    std::string name;
    RequiredClass requiredClass;
};

// Every element the game finds by name, from the menus and the game screen.
const std::vector<RequiredElement>& requiredElements();

// "GuiButton", ...; "any class" for Any.
const char* requiredClassName(RequiredClass requiredClass);
