#pragma once

#include <string>
#include <vector>

// The names of the elements the game looks up in the menu the script built:
// one table, read by the game and by the menu lint alike.
namespace element_names {

// The menus.
inline constexpr const char* kMenus = "MENU";
inline constexpr const char* kMainMenu = "MENU_MAIN";
inline constexpr const char* kOptionsMenu = "MENU_OPTION";
inline constexpr const char* kPlayersMenu = "MENU_PLAYER";
inline constexpr const char* kCredits = "MENU_CREDIT";
inline constexpr const char* kQuitQuestion = "MENU_SURETOQUIT";
inline constexpr const char* kPauseMenu = "MENU_PAUSE";
inline constexpr const char* kGameScreen = "GAME";
inline constexpr const char* kMenuCamera = "CAMERA";
inline constexpr const char* kPlayButton = "BUTTON_PLAY";
inline constexpr const char* kRulesButton = "BUTTON_RULE";
inline constexpr const char* kOptionsButton = "BUTTON_OPTION";
inline constexpr const char* kCreditsButton = "BUTTON_CREDIT";
inline constexpr const char* kQuitButton = "BUTTON_QUIT";
inline constexpr const char* kResolutionButton = "BUTTON_RESOLUTION";
inline constexpr const char* kMusicButton = "BUTTON_MUSIC";
inline constexpr const char* kSoundButton = "BUTTON_SOUND";
inline constexpr const char* kReadDiceButton = "BUTTON_READDICE";
inline constexpr const char* kComputerSpeedButton = "BUTTON_COMPSPEED";
inline constexpr const char* kOptionsToMainButton = "BUTTON_OPTIONTOMAIN";
inline constexpr const char* kPlayerCountButton = "BUTTON_NBPLAYER";
inline constexpr const char* kColumnCountButton = "BUTTON_NBCOL";
inline constexpr const char* kCoefficientsButton = "BUT_USECOEFF";
inline constexpr const char* kStartGameButton = "BUTTON_TOGAME";
inline constexpr const char* kYesButton = "BUTTON_YES";
inline constexpr const char* kNoButton = "BUTTON_NO";
inline constexpr const char* kResumeButton = "BUT_PAUSE_RETURN";
inline constexpr const char* kScoresMenu = "MENU_SCORE";
inline constexpr const char* kScoresButton = "BUTTON_SCORE";
inline constexpr const char* kScoresToMainButton = "BUTTON_SCORETOMAIN";
inline constexpr const char* kDisplayButton = "BUTTON_DISPLAY";
// Leaving a game from the pause menu, after a confirmation.
inline constexpr const char* kLeaveGameButton = "BUT_PAUSE_LEAVE";
inline constexpr const char* kLeaveQuestion = "MENU_LEAVEGAME";
inline constexpr const char* kLeaveYesButton = "BUTTON_LEAVE_YES";
inline constexpr const char* kLeaveNoButton = "BUTTON_LEAVE_NO";
inline constexpr const char* kPlayAgainButton = "BUTTON_PLAYAGAIN";
// The results' game played back on the game screen.
inline constexpr const char* kWatchAgainButton = "BUTTON_WATCHAGAIN";
// The main menu's panel, sized to the entries on show.
inline constexpr const char* kMainPanel = "GRA_MAIN_PANEL";
// Continuing the kept unfinished game: the entry (button and labels) shows
// only while there is one.
inline constexpr const char* kContinueEntry = "SUB_CONTINUE";
inline constexpr const char* kContinueButton = "BUTTON_CONTINUE";
// Why a kept game cannot be continued, numbered from 1: the lines under the
// main menu's entries, and the words of each reason the application may
// name, one choice per line.
inline constexpr int kKeptProblemLines = 2;
inline constexpr const char* kKeptProblemLine = "TXT_KEPTPROBLEM";
inline constexpr const char* kKeptProblems[] = {"TXT_RECORD_NEWER"};
// Asked before a new game drops the kept one. The game never looks up its
// lines of words (numbered from 1): they are listed so that a missing one
// is found.
inline constexpr const char* kNewGameQuestion = "MENU_SURETONEW";
inline constexpr int kNewGameQuestionLines = 2;
inline constexpr const char* kNewGameQuestionLine = "TXT_SURETONEW";
inline constexpr const char* kNewGameYesButton = "BUTTON_NEW_YES";
inline constexpr const char* kNewGameNoButton = "BUTTON_NEW_NO";
// Labels shown in two states: the name followed by "_N" (normal) or "_O" (hovered).
inline constexpr const char* kContinueLabel = "TXT_CONTINUE";
inline constexpr const char* kPlayLabel = "TXT_PLAY";
inline constexpr const char* kRulesLabel = "TXT_RULE";
inline constexpr const char* kOptionsLabel = "TXT_OPTION";
inline constexpr const char* kCreditsLabel = "TXT_CREDIT";
inline constexpr const char* kQuitLabel = "TXT_QUIT";
inline constexpr const char* kScoresLabel = "TXT_SCORE";
inline constexpr const char* kResolutionLabel = "TXT_RESOLUTION";
inline constexpr const char* kMusicLabel = "TXT_MUSIC";
inline constexpr const char* kSoundLabel = "TXT_SOUND";
inline constexpr const char* kDisplayLabel = "TXT_DISPLAY";
inline constexpr const char* kReadDiceLabel = "TXT_READDICE";
inline constexpr const char* kComputerSpeedLabel = "TXT_COMPSPEED";
inline constexpr const char* kCoefficientsLabel = "TXT_USECOEFF_N";
// Captions the game never touches, listed so that a missing one is found.
inline constexpr const char* kWatchAgainLabel = "TXT_WATCHAGAIN";
inline constexpr const char* kNewGameYesLabel = "TXT_NEW_YES";
inline constexpr const char* kNewGameNoLabel = "TXT_NEW_NO";
// Numbered from 1: per seat and per column of the players' menu.
inline constexpr const char* kSeatBox = "SUB_PLAYER";
inline constexpr const char* kSeatNameButton = "BUTTON_PLAYER";
inline constexpr const char* kSeatControlButton = "BUTTON_CONTROL";
inline constexpr const char* kColumnBox = "SUB_COL";
inline constexpr const char* kColumnTypeButton = "BUT_SUBCOL";
inline constexpr const char* kColumnTypeChoice = "OPT_SUBCOL";
// The scores page, numbered from 1: the best games of the settings in use,
// then one row of statistics per seat of the players' menu.
inline constexpr int kBestGameRows = 10;
inline constexpr const char* kBestName = "TXT_BEST_NAME";
inline constexpr const char* kBestTotal = "TXT_BEST_TOTAL";
inline constexpr const char* kBestDate = "TXT_BEST_DATE";
inline constexpr const char* kStatName = "TXT_STAT_NAME";
inline constexpr const char* kStatGames = "TXT_STAT_GAMES";
inline constexpr const char* kStatAssisted = "TXT_STAT_HELPED";
inline constexpr const char* kStatMean = "TXT_STAT_MEAN";
inline constexpr const char* kStatBest = "TXT_STAT_BEST";
inline constexpr const char* kStatYams = "TXT_STAT_YAMS";
inline constexpr const char* kStatBestHere = "TXT_STAT_HERE";

// The game screen: the sheet, the turn panel and the results.
inline constexpr const char* kSheet = "MENU_GRID";
inline constexpr const char* kTurnPanel = "MENU_INTERFACE";
inline constexpr const char* kResults = "MENU_ENDGAME";
inline constexpr const char* kNotice = "GRAPH_INTERF_TEXT";
inline constexpr const char* kThrowsLeft = "TXT_NBSHOOT_INTER";
inline constexpr const char* kThrowAgain = "BUT_NXTSHOOT";
inline constexpr const char* kThrowAgainShown = "GRA_NXTSHOOTN";
inline constexpr const char* kThrowAgainHover = "GRA_NXTSHOOTO";
// Shown, with its labels inside, only while a choice can be taken back.
inline constexpr const char* kUndoBox = "MENU_UNDO";
inline constexpr const char* kUndoButton = "BUT_UNDO";
inline constexpr const char* kTurnPhoto = "GRAPH_PHOTO_INTER";
inline constexpr const char* kTurnName = "TXT_NAME_INTER";
inline constexpr const char* kThrowsLeftBox = "GRAPH_NBSHOOT_INTER";
inline constexpr const char* kComputerMarker = "GRAPH_AUTOMATIC";
inline constexpr const char* kGrandTotal = "TXT_TOTAL";
// The hint: its button, whether it keeps dice or fills a cell, and the move.
inline constexpr const char* kHintButton = "BUT_HINT";
inline constexpr const char* kHintBox = "MENU_HINT";
inline constexpr const char* kHintKind = "OPT_HINTKIND";
inline constexpr const char* kHintMove = "TXT_HINTMOVE";
// Whose turn it is, shown when a turn starts; the format's one choice holds
// "{name}" where the player's name goes.
inline constexpr const char* kHandOver = "TXT_HANDOVER";
inline constexpr const char* kHandOverFormat = "OPT_HANDOVER";
// The scoreboard, numbered from 1 per seat: a press on a seat shows its sheet.
inline constexpr const char* kBoardSeat = "BUT_BOARD";
inline constexpr const char* kBoardName = "TXT_BOARD_NAME";
inline constexpr const char* kBoardScore = "TXT_BOARD_SCORE";
inline constexpr const char* kBoardTurn = "GRA_BOARD_TURN";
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
inline constexpr const char* kResultRank = "TXT_RESRANK";
// Per column: its type over the results; the key to the breakdowns below.
inline constexpr const char* kResultColumnType = "OPT_RESCOL";
inline constexpr const char* kResultLegend = "OPT_RESLEGEND";
// A row's breakdown of a column: prefix, row from 1, "_", column from 1.
inline constexpr const char* kResultCell = "TXT_RESCELL";
// The labels of the coefficient rows of the sheet.
inline constexpr const char* kCoefficientRowLabels[] = {"TXT_ROW_COEF1", "TXT_ROW_COEF2"};
// A cell's text and button: prefix, column from 1, "_", the cell's key.
inline constexpr const char* kCellText = "TXT_COL";
inline constexpr const char* kCellButton = "BUT_COL";

} // namespace element_names

// prefix followed by n, as the numbered elements are named.
std::string numberedName(const char* prefix, int n);
// The text (kCellText) or button (kCellButton) of a cell of column 0..4.
std::string cellName(const char* prefix, int column, int cell);
// The results' breakdown of column 0..4 in row 0..5.
std::string resultCellName(int row, int column);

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
