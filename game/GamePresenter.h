#pragma once

#include "game/GameKeys.h"
#include "game/HintMarks.h"
#include "game/SheetLooks.h"
#include "game/TurnEvents.h"
#include "game/TurnModel.h"
#include "game/TurnPrompt.h"
#include "game/expert/ExpertPlayer.h"

#include <string>
#include <string_view>

class GuiElement;
class MenuSystem;

// Shows a game on the menu elements of the game screen and the results as
// the model tells what happens, and reads what the players' menu holds.
// The only place of the game that names an element; any element may be
// missing, and then nothing is shown there.
class GamePresenter : public TurnEvents {
  public:
    explicit GamePresenter(MenuSystem& menu) : menu_(menu) {}

    // The seats as the players' menu shows them; a seat's control falls back
    // on the settings where its option is missing.
    void readSeats(const Settings& settings, TurnModel::Seat (&seats)[kMaxPlayers]);
    // A cell button's name to its column (from 0) and category; false for
    // any other name.
    static bool cellOfButton(std::string_view name, int& column, int& category);
    // The command of a pressed element of the game screen: throw again, or
    // announce or fill a cell. Returns true when the dice went back in the
    // hand; a name the model refuses or does not know changes nothing.
    static bool activate(TurnModel& model, std::string_view name);
    // The same as a press of that cell's button, or of "throw again".
    static bool activateCell(TurnModel& model, int column, int category);
    static bool activateThrowAgain(TurnModel& model);
    // "Throw again" can be pressed now.
    bool throwAgainOffered() const;
    // The keyboard's cell shows as if hovered; a hidden cursor shows none.
    void showCellCursor(const CellCursor& cursor);
    void showUndo(bool on);
    // The hint button shows only while a hint can be had.
    void showHintButton(bool on);
    // Over the table, what the next click does (promptFor); hidden when a
    // click does nothing.
    void showPrompt(const GameState& state, bool readOnClick, bool diceAtRest);
    // That prompt, or none with TurnPrompt::None (a game watched again).
    void showPrompt(TurnPrompt prompt);
    // Whether a pressed element asks for a hint.
    static bool asksForHint(std::string_view name);

    void refreshTurnPanel(const GameState& state);
    // Shows the expert's move on the turn panel, and marks its dice and its
    // cell, until the dice or the turn move on.
    void showHint(const GameState& state, const ExpertMove& hint);
    void hideHint();
    // Hides a hint shown in a position the game has left (a die held or
    // freed: moves that tell no event).
    void dropStaleHint(const GameState& state);
    const HintMarks& hintMarks() const { return hintMarks_; }
    // A press on a scoreboard seat shows that player's sheet (the current
    // player's brings back the turn's own). False for any other name.
    bool viewSheetOf(const GameState& state, std::string_view name);
    // Cells are pressed only on the turn's own sheet.
    bool showingOwnSheet() const { return viewedPlayer_ == -1; }
    // The colour of a cell's text in each look.
    static const float (&lookColour(CellLook look))[4];

    void gameStarted(const GameState& state) override;
    void turnStarted(const GameState& state) override;
    void firstTurnReady(const GameState& state) override;
    void turnPanelChanged(const GameState& state) override { refreshTurnPanel(state); }
    void diceReleased(const GameState& state) override;
    void facesRead(const GameState& state) override;
    void sheetChanged(const GameState& state) override;
    void cellsOffered(const GameState& state) override;
    void choiceOpened(const GameState& state) override;
    void announcementMade(const GameState& state) override;
    void cellFilled(const GameState& state, int column, int category) override;
    void throwAgainStarted(const GameState& state) override;
    void noticeClosed(const GameState& state) override;
    void turnPassed(const GameState& state) override;
    void coefficientsDone(const GameState& state) override;
    void gameEnded(const GameState& state) override;
    void stateRestored(const GameState& state) override;

  private:
    GuiElement* element(std::string_view name) const;
    GuiElement* numbered(const char* prefix, int n) const;
    void enableNextThrow(bool on);
    void showSheet(bool on);
    void layOutColumns(const Settings& settings);

    // The sheet: the current player's cells, the cells on offer.
    void bindSheet();
    // offerShown: the cells on offer are about to be shown.
    void refreshSheet(const GameState& state, bool offerShown = false);
    void showCandidates(const GameState& state);
    // A cell text's colour: its look, or the hint's where a hint marks it.
    void tintCell(const GameState& state, int player, int column, int category, bool offerShown);
    void tintHintedButton(const float (&colour)[4]);
    // Hides the hint and gives its cell back its own look.
    void dropHint(const GameState& state);
    void disableCells();
    void showValue(GuiElement* element, int value);
    void showCoefficientRows(bool on);

    // The results: one row per player, best first.
    void showResultRow(const GameState& state, int row, int seat, int rank);
    // The player whose sheet is shown: the one viewed, else the current one.
    int shownPlayer(const GameState& state) const;

    // The scoreboard beside the sheet and the hand-over line.
    void layOutBoard(const GameState& state);
    void refreshBoard(const GameState& state);
    void showHandOver(const GameState& state);
    void markShownSeat(const GameState& state);

    MenuSystem& menu_;
    std::u16string seatNames_[kMaxPlayers];
    // Looked up once per game, since a turn refreshes them many times.
    GuiElement* cellTexts_[kMaxColumns][kCellCount] = {};
    GuiElement* cellButtons_[kMaxColumns][kCategoryCount] = {};
    GuiElement* grandTotal_ = nullptr;
    GuiElement* undoBox_ = nullptr;
    CellCursor cursorShown_;
    int viewedPlayer_ = -1;      // -1: the current player's sheet
    bool ownSheetShown_ = false; // whether the turn showed its sheet before a view
    // The cell a computer player just filled, lit until its turn passes.
    int litColumn_ = -1, litCategory_ = -1;
    HintMarks hintMarks_;
    GameState hintedState_; // the position the hint shown was asked in
};
