/*
 * Builds the names of the menu's elements from prefixes and counts, and lists each with the class
 * it needs. The first call of requiredElements runs build, which walks through the element_names
 * constants with the small add helpers and the name functions below; later calls get the same
 * list. The list and a caller looking up a single element share these name functions, so a change
 * to the numbering or the separator reaches both. Rows and columns count from 0 in the arguments
 * and from 1 in the names.
 */
#include "game/ElementNames.h"

#include "game/ScoreSheet.h"

namespace {

// Each name is copied into a std::string of the list, so none may be null.
void add(std::vector<RequiredElement>& list, RequiredClass requiredClass,
         std::initializer_list<const char*> names) {
    for (const char* name : names)
        list.push_back({name, requiredClass});
}

// A label's two states: name_N, shown normally, and name_O, under the pointer.
void addStates(std::vector<RequiredElement>& list, RequiredClass requiredClass, const char* name) {
    // TXT_PLAY gives TXT_PLAY_N and TXT_PLAY_O: the name passed in must not carry a suffix yet.
    list.push_back({std::string(name) + "_N", requiredClass});
    list.push_back({std::string(name) + "_O", requiredClass});
}

// prefix1 .. prefixN.
void addNumbered(std::vector<RequiredElement>& list, RequiredClass requiredClass,
                 const char* prefix, int count) {
    // The count is included: TXT_KEPTPROBLEM with 2 gives TXT_KEPTPROBLEM1 and TXT_KEPTPROBLEM2. A
    // count of 0 adds nothing.
    for (int n = 1; n <= count; ++n)
        list.push_back({numberedName(prefix, n), requiredClass});
}

// Entries keep the order of the statements and are not checked for duplicates: a name added twice
// would be listed twice, even with two different classes.
std::vector<RequiredElement> build() {
    using C = RequiredClass;
    std::vector<RequiredElement> list;
    using namespace element_names;
    // Menus and their entries.
    add(list, C::Any,
        {kMenus, kMainMenu, kOptionsMenu, kPlayersMenu, kCredits, kQuitQuestion, kPauseMenu,
         kResults, kGameScreen, kScoresMenu, kLeaveQuestion, kNewGameQuestion, kMainPanel,
         kContinueEntry});
    add(list, C::Button,
        {kPlayButton,          kRulesButton,        kOptionsButton,     kCreditsButton,
         kQuitButton,          kResolutionButton,   kMusicButton,       kSoundButton,
         kOptionsToMainButton, kPlayerCountButton,  kColumnCountButton, kCoefficientsButton,
         kStartGameButton,     kYesButton,          kNoButton,          kResumeButton,
         kScoresButton,        kScoresToMainButton, kDisplayButton,     kLeaveGameButton,
         kLeaveYesButton,      kLeaveNoButton,      kPlayAgainButton,   kReadDiceButton,
         kComputerSpeedButton, kContinueButton,     kWatchAgainButton,  kNewGameYesButton,
         kNewGameNoButton});
    for (const char* label :
         {kContinueLabel, kPlayLabel, kScoresLabel, kRulesLabel, kOptionsLabel, kCreditsLabel,
          kQuitLabel, kWatchAgainLabel, kNewGameYesLabel, kNewGameNoLabel})
        addStates(list, C::Any, label);
    for (const char* label : {kResolutionLabel, kMusicLabel, kSoundLabel, kDisplayLabel,
                              kReadDiceLabel, kComputerSpeedLabel})
        addStates(list, C::Option, label);
    // This constant already ends in _N and is added as it stands; addStates would ask for
    // TXT_USECOEFF_N_N.
    add(list, C::Option, {kCoefficientsLabel});
    addNumbered(list, C::Any, kNewGameQuestionLine, kNewGameQuestionLines);
    addNumbered(list, C::Any, kKeptProblemLine, kKeptProblemLines);
    // These are full names, not prefixes, so a reason added to kKeptProblems is listed with no
    // change here.
    for (const char* problem : kKeptProblems)
        list.push_back({problem, C::Option});
    // Players and columns.
    addNumbered(list, C::Any, kSeatBox, kMaxPlayers);
    addNumbered(list, C::Button, kSeatNameButton, kMaxPlayers);
    addNumbered(list, C::Text, kSeatName, kMaxPlayers);
    addNumbered(list, C::Button, kSeatControlButton, kMaxPlayers);
    addNumbered(list, C::Option, kSeatControl, kMaxPlayers);
    addNumbered(list, C::Button, kSeatPhoto, kMaxPlayers);
    addNumbered(list, C::Option, kColumnBox, kMaxColumns);
    addNumbered(list, C::Button, kColumnTypeButton, kMaxColumns);
    addNumbered(list, C::Option, kColumnTypeChoice, kMaxColumns);
    add(list, C::Camera, {kMenuCamera});
    // Each prefix gets its own run of rows: TXT_BEST_NAME1 to TXT_BEST_NAME10, then the totals,
    // then the dates.
    for (const char* column : {kBestName, kBestTotal, kBestDate})
        addNumbered(list, C::Text, column, kBestGameRows);
    for (const char* column :
         {kStatName, kStatGames, kStatAssisted, kStatMean, kStatBest, kStatYams, kStatBestHere})
        addNumbered(list, C::Text, column, kMaxPlayers);
    // The game screen: turn panel, sheet, results.
    add(list, C::Option, {kNotice, kThrowsLeft});
    add(list, C::Button, {kThrowAgain, kUndoButton, kHintButton});
    add(list, C::Option, {kHintKind});
    add(list, C::Any, {kHintMove});
    add(list, C::Any,
        {kSheet, kTurnPanel, kUndoBox, kHintBox, kThrowAgainShown, kThrowAgainHover, kTurnPhoto,
         kTurnName, kThrowsLeftBox, kComputerMarker, kGrandTotal});
    addNumbered(list, C::Any, kColumnFrame, kMaxColumns);
    addNumbered(list, C::Any, kColumnGrid, kMaxColumns);
    addNumbered(list, C::Option, kColumnType, kMaxColumns);
    add(list, C::Any, {kHandOver});
    add(list, C::Option, {kHandOverFormat});
    addNumbered(list, C::Button, kBoardSeat, kMaxPlayers);
    addNumbered(list, C::Any, kBoardName, kMaxPlayers);
    addNumbered(list, C::Any, kBoardScore, kMaxPlayers);
    addNumbered(list, C::Any, kBoardTurn, kMaxPlayers);
    addNumbered(list, C::Any, kResultName, kMaxPlayers);
    addNumbered(list, C::Any, kResultScore, kMaxPlayers);
    addNumbered(list, C::Any, kResultRank, kMaxPlayers);
    addNumbered(list, C::Any, kResultWinner, kMaxPlayers);
    addNumbered(list, C::Option, kResultColumnType, kMaxColumns);
    add(list, C::Option, {kResultLegend});
    for (int row = 0; row < kMaxPlayers; ++row)
        for (int column = 0; column < kMaxColumns; ++column)
            list.push_back({resultCellName(row, column), C::Any});
    add(list, C::Any, {kCoefficientRowLabels[0], kCoefficientRowLabels[1]});
    for (int column = 0; column < kMaxColumns; ++column) {
        // Buttons are listed per category and texts per cell, by two separate counts. Both names
        // go through cellKey, so one index gives the same ending after either prefix.
        for (int category = 0; category < kCategoryCount; ++category)
            list.push_back({cellName(kCellButton, column, category), C::Button});
        for (int cell = 0; cell < kCellCount; ++cell)
            list.push_back({cellName(kCellText, column, cell), C::Any});
    }
    return list;
}

} // namespace

std::string numberedName(const char* prefix, int n) {
    // to_string makes this a join of strings; adding the bare int would move the pointer along the
    // prefix instead.
    return prefix + std::to_string(n);
}

std::string cellName(const char* prefix, int column, int cell) {
    return numberedName(prefix, column + 1) + "_" + cellKey(cell);
}

// Row 0 and column 2 give TXT_RESCELL1_3.
std::string resultCellName(int row, int column) {
    return numberedName(element_names::kResultCell, row + 1) + "_" + std::to_string(column + 1);
}

const std::vector<RequiredElement>& requiredElements() {
    // Built once, on first use, and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<RequiredElement> list = build();
    return list;
}

const char* requiredClassName(RequiredClass requiredClass) {
    // There is no default case, so a compiler that checks switches can point out a new enumerator
    // left without a name. Any leaves the switch for the return below it.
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
