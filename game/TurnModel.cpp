/*
 * Plays the rules of a game as a state machine: a command method checks that the turn allows it,
 * returns false if not, and otherwise changes state_, tells the events and ends with played. A
 * human's turn runs releaseDice, readThrow, perhaps closeNotice, then holds and throwAgain or
 * announce and fillCell, and at last passTurn. A computer's runs computerThrew and computerDecide
 * until a cell is chosen, then computerPassTurn. With coefficients in use, the turns that draw
 * them come first. One undo point, a copy of the whole state, is kept for human choices.
 */
#include "game/TurnModel.h"

#include "game/ComputerPlayer.h"
#include "game/expert/ExpertPlayer.h"

#include <algorithm>
#include <iterator>

TurnEvents& TurnModel::silence() {
    static TurnEvents none;
    return none;
}

// Coefficients are drawn column by column and player by player, so the
// last player's last column is the last one drawn.
bool TurnModel::lastCoefficientDrawn() const {
    const Settings& s = state_.settings;
    return state_.players[s.playerCount - 1].sheet.cells[s.columnCount - 1][CellCoef1] != -1;
}

// Columns get their coefficients from the first to the last, so an empty last one means the
// current player still has some to draw.
bool TurnModel::coefficientMissing() const {
    const Settings& s = state_.settings;
    return state_.current().sheet.cells[s.columnCount - 1][CellCoef1] == -1;
}

bool TurnModel::choosing() const {
    return humanPlaying() && state_.phase == TurnPhase::Choose && !state_.cellChosen;
}

// Unlike choosing, this holds for a computer's turn too; the test on currentPlayer covers the -1
// that startGame sets before the first turn.
bool TurnModel::choosingCell() const {
    return !state_.finished && state_.currentPlayer >= 0 && state_.phase == TurnPhase::Choose &&
           !state_.cellChosen && !state_.coefficientPhase;
}

// Commands call this last, after the changes and events they cause; the count lets undo tell how
// many commands it takes back.
void TurnModel::played(const GameCommand& command) {
    ++commandsPlayed_;
    events_->commandApplied(state_, command);
}

namespace {

GameCommand commandOf(CommandKind kind, int column = -1, int category = -1) {
    GameCommand command;
    command.kind = kind;
    command.column = column;
    command.category = category;
    return command;
}

GameCommand diceCommand(CommandKind kind, const int (&dice)[kDiceCount]) {
    GameCommand command = commandOf(kind);
    std::copy(std::begin(dice), std::end(dice), command.dice);
    return command;
}

GameCommand dieCommand(CommandKind kind, int die) {
    GameCommand command = commandOf(kind);
    command.die = die;
    return command;
}

} // namespace

// Nothing of an earlier game carries into a new one (its dice, its cells on
// offer, its turn count): a game's state depends on its commands alone.
void TurnModel::startGame(const Settings& settings, const Seat (&seats)[kMaxPlayers]) {
    state_ = GameState();
    state_.settings = settings;
    // The menu keeps the types of the columns it hides; out of play they
    // are plain, so that the settings in play and the seats make the game.
    for (int c = std::max(settings.columnCount, 0); c < kMaxColumns; ++c)
        state_.settings.columnTypes[c] = Dry;
    for (int n = 0; n < kMaxPlayers; ++n) {
        Player& player = state_.players[n];
        player.control =
            seats[n].control == Computer || seats[n].control == Expert ? seats[n].control : Human;
        player.photo = seats[n].photo;
        // A null name counts as empty, and a long one is cut one unit short of the array, so that
        // the zeros filled in below still end it.
        const char16_t* name = seats[n].name ? seats[n].name : u"";
        size_t length = 0;
        while (name[length] && length < std::size(player.name) - 1)
            ++length;
        std::fill(std::begin(player.name), std::end(player.name), u'\0');
        std::copy(name, name + length, player.name);
    }
    newSheets(state_);
    undoable_ = false;
    commandsPlayed_ = commandsAtUndoPoint_ = 0;
    events_->gameStarted(state_);
    state_.coefficientPhase = settings.useCoefficients != 0;
    for (int die = 0; die < kDiceCount; ++die) {
        state_.dice.inPlay[die] = !state_.coefficientPhase || die == 0;
        state_.dice.held[die] = 0;
    }
    state_.phase = TurnPhase::Throw;
    // nextTurn steps on before it plays, so -1 makes the first turn player 0's.
    state_.currentPlayer = -1;
    nextTurn();
    putDiceInHand();
    if (state_.coefficientPhase && state_.players[0].control == Human)
        showNotice(Notice::DrawCoefficient);
    events_->firstTurnReady(state_);
}

void TurnModel::nextTurn() {
    state_.phase = TurnPhase::Throw;
    // The end is tested only when play comes round to player 0, so the round in which that
    // player's grand total appears is still played out by the others. On that path no turnStarted
    // is told.
    if (++state_.currentPlayer >= state_.settings.playerCount) {
        state_.currentPlayer = 0;
        if (state_.players[0].grandTotal != -1) {
            endGame();
            return;
        }
    }
    state_.cellChosen = false;
    // With 2 players and 2 columns, player 0 draws both coefficients in one turn, then player 1;
    // the next turn finds the last one drawn, gives 3 throws and ends the coefficient phase.
    if (state_.settings.useCoefficients && !lastCoefficientDrawn()) {
        state_.throwsLeft = 1;
    } else {
        state_.throwsLeft = 3;
        state_.coefficientPhase = false;
    }
    state_.announcedColumn = state_.announcedCategory = -1;
    for (int die = 0; die < kDiceCount; ++die) {
        state_.dice.held[die] = 0;
        state_.dice.inPlay[die] = 1;
    }
    ++state_.turn;
    events_->turnStarted(state_);
    if (state_.current().control == Human)
        putDiceInHand();
}

void TurnModel::endGame() {
    state_.finished = true;
    events_->gameEnded(state_);
}

void TurnModel::putDiceInHand() {
    state_.diceInHand = true;
    events_->diceToHand(state_);
}

// Die 1's face gives the current player's next column its coefficient.
void TurnModel::drawCoefficient() {
    // The column is looked up before assignCoefficient, since afterwards the search would stop one
    // column further.
    int column = 0;
    while (column < state_.settings.columnCount &&
           state_.current().sheet.cells[column][CellCoef1] != -1)
        ++column;
    assignCoefficient(state_, state_.dice.face[0]);
    if (column < state_.settings.columnCount)
        events_->coefficientChosen(state_, column, state_.dice.face[0]);
    events_->sheetChanged(state_);
}

void TurnModel::showNotice(Notice notice) {
    state_.phase = TurnPhase::Notice;
    events_->noticeShown(state_, notice);
}

void TurnModel::offerCells() {
    buildCandidates(state_, state_.dice.face);
    events_->cellsOffered(state_);
}

bool TurnModel::releaseDice() {
    if (!humanPlaying() || state_.phase != TurnPhase::Throw || !state_.diceInHand)
        return false;
    // The throw is spent on release, not on reading: 3 throws left become 2 while the dice still
    // roll, and afterThrow knows the first throw by that 2.
    --state_.throwsLeft;
    state_.diceInHand = false;
    // A new throw cannot be taken back, so the undo point ends here.
    undoable_ = false;
    events_->diceReleased(state_);
    events_->turnPanelChanged(state_);
    played(commandOf(CommandKind::Release));
    return true;
}

bool TurnModel::readThrow(const int (&faces)[kDiceCount]) {
    if (!humanPlaying() || state_.phase != TurnPhase::Throw || state_.diceInHand)
        return false;
    // A die set aside keeps its face from the earlier throw, and so does one whose reading lies
    // outside 1 to 6.
    for (int die = 0; die < kDiceCount; ++die)
        if (state_.dice.inPlay[die] && faces[die] >= 1 && faces[die] <= 6)
            state_.dice.face[die] = faces[die];
    events_->facesRead(state_);
    if (state_.coefficientPhase) {
        drawCoefficient();
        // One throw draws one column's coefficient, so the same player gets another single throw
        // until the last column is done; then the phase waits for finishCoefficients.
        if (coefficientMissing()) {
            state_.throwsLeft = 1;
            events_->turnPanelChanged(state_);
            putDiceInHand();
        } else {
            state_.phase = TurnPhase::CoefficientsDone;
        }
    } else {
        offerCells();
        events_->choiceOpened(state_);
        afterThrow();
    }
    // The command records the merged faces, with those of dice set aside, rather than the raw
    // reading.
    played(diceCommand(CommandKind::Read, state_.dice.face));
    return true;
}

// Decides what follows a human's throw. After the first throw (2 left) an announced column with
// room brings up the Announce notice; otherwise, with a throw left, the choice opens at once. With
// none left, or nothing to fill, the TurnOver notice comes first. Closing either notice leads to
// Choose, where a cell not yet chosen can still be filled.
void TurnModel::afterThrow() {
    bool announcementPossible = false;
    for (int c = 0; c < state_.settings.columnCount; ++c)
        announcementPossible |=
            state_.settings.columnTypes[c] == Announced && !state_.current().sheet.isComplete(c);
    if (state_.candidates.count == 0)
        state_.cellChosen = true; // nothing can be filled: the next click passes the turn
    if (state_.throwsLeft == 2 && announcementPossible && !state_.cellChosen)
        showNotice(Notice::Announce);
    else if (state_.throwsLeft > 0 && !state_.cellChosen)
        state_.phase = TurnPhase::Choose;
    else
        showNotice(Notice::TurnOver);
}

// Only a die lying on the table in play is held, and only a die held since
// the latest throw is freed: the ones set aside before stay out.
bool TurnModel::holdDie(int die) {
    if (!choosing() || die < 0 || die >= kDiceCount || !state_.dice.inPlay[die])
        return false;
    state_.dice.held[die] = 1;
    played(dieCommand(CommandKind::Hold, die));
    return true;
}

bool TurnModel::freeDie(int die) {
    if (!choosing() || die < 0 || die >= kDiceCount || !state_.dice.inPlay[die])
        return false;
    state_.dice.held[die] = 0;
    played(dieCommand(CommandKind::Free, die));
    return true;
}

// Only from the sheet, before a cell is filled and while a throw is left.
bool TurnModel::throwAgain() {
    if (!choosing() || state_.throwsLeft <= 0)
        return false;
    // Held dice go out of play and the rest are thrown. freeDie refuses a die out of play, so held
    // flags of earlier throws stay set and those dice stay out.
    for (int die = 0; die < kDiceCount; ++die)
        state_.dice.inPlay[die] = !state_.dice.held[die];
    putDiceInHand();
    state_.phase = TurnPhase::Throw;
    events_->throwAgainStarted(state_);
    played(commandOf(CommandKind::ThrowAgain));
    return true;
}

// Only a cell on offer is taken, so a stray command can never overwrite a
// filled cell or reach a column out of play.
bool TurnModel::announce(int column, int category) {
    if (!choosingCell() || !isOffered(state_, column, category) ||
        state_.settings.columnTypes[column] != Announced || state_.announcedColumn != -1)
        return false;
    if (humanPlaying())
        keepUndoPoint();
    state_.announcedColumn = column;
    state_.announcedCategory = category;
    offerCells();
    events_->announcementMade(state_);
    played(commandOf(CommandKind::Announce, column, category));
    return true;
}

bool TurnModel::fillCell(int column, int category) {
    // A human must announce a cell of an Announced column before filling it; the last condition
    // does not bind a computer player.
    if (!choosingCell() || !isOffered(state_, column, category) ||
        (humanPlaying() && state_.settings.columnTypes[column] == Announced &&
         state_.announcedColumn == -1))
        return false;
    if (humanPlaying())
        keepUndoPoint();
    commitCell(state_, state_.dice.face, column, category);
    events_->cellFilled(state_, column, category);
    state_.cellChosen = true;
    events_->sheetChanged(state_);
    played(commandOf(CommandKind::Fill, column, category));
    return true;
}

bool TurnModel::closeNotice() {
    if (!humanPlaying() || state_.phase != TurnPhase::Notice)
        return false;
    // In the coefficient phase the notice came before a throw, so the dice go to the hand;
    // otherwise it came after one, and the choice opens.
    bool coefficientThrow = state_.coefficientPhase;
    state_.phase = coefficientThrow ? TurnPhase::Throw : TurnPhase::Choose;
    events_->noticeClosed(state_);
    if (coefficientThrow)
        putDiceInHand();
    played(commandOf(CommandKind::CloseNotice));
    return true;
}

bool TurnModel::passTurn() {
    if (!humanPlaying() || state_.phase != TurnPhase::Choose || !state_.cellChosen)
        return false;
    nextTurn();
    putDiceInHand();
    events_->turnPassed(state_);
    played(commandOf(CommandKind::PassTurn));
    return true;
}

bool TurnModel::finishCoefficients() {
    if (!humanPlaying() || state_.phase != TurnPhase::CoefficientsDone)
        return false;
    nextTurn();
    if (!state_.finished) {
        events_->coefficientsDone(state_);
        if (!computerPlaying() && state_.coefficientPhase)
            showNotice(Notice::DrawCoefficient);
    }
    played(commandOf(CommandKind::FinishCoefficients));
    return true;
}

bool TurnModel::computerThrew(const int (&faces)[kDiceCount]) {
    if (!computerPlaying() || state_.phase != TurnPhase::Throw)
        return false;
    // The faces in play are checked before anything changes, so a refused throw leaves the state
    // as it was; readThrow instead skips a bad face.
    for (int die = 0; die < kDiceCount; ++die)
        if (state_.dice.inPlay[die] && (faces[die] < 1 || faces[die] > 6))
            return false;
    undoable_ = false;
    for (int die = 0; die < kDiceCount; ++die)
        if (state_.dice.inPlay[die])
            state_.dice.face[die] = faces[die];
    --state_.throwsLeft;
    events_->turnPanelChanged(state_);
    state_.phase = TurnPhase::Choose;
    if (state_.coefficientPhase)
        events_->sheetChanged(state_);
    else
        offerCells();
    events_->facesRead(state_);
    played(diceCommand(CommandKind::Throw, state_.dice.face));
    return true;
}

bool TurnModel::computerDrawCoefficient() {
    if (!computerPlaying() || state_.phase != TurnPhase::Choose || !state_.coefficientPhase)
        return false;
    drawCoefficient();
    events_->turnPanelChanged(state_);
    // The phase goes back to Throw until the last column has its coefficient; then the next turn
    // starts directly, without the CoefficientsDone step of a human.
    if (coefficientMissing())
        state_.phase = TurnPhase::Throw;
    else
        nextTurn();
    played(commandOf(CommandKind::DrawCoefficient));
    return true;
}

// An announcement stands for a cell that is still empty in an announced
// column in play; anything else would overwrite a filled cell.
void TurnModel::dropStaleAnnouncement() {
    int column = state_.announcedColumn, category = state_.announcedCategory;
    if (column == -1)
        return;
    bool open = column >= 0 && column < state_.settings.columnCount &&
                state_.settings.columnTypes[column] == Announced && category >= 0 &&
                category < kCategoryCount && state_.current().sheet.cells[column][category] == -1;
    if (!open)
        state_.announcedColumn = state_.announcedCategory = -1;
}

bool TurnModel::computerDecide() {
    if (!computerPlaying() || !choosingCell())
        return false;
    // The stale announcement goes first, since the offer and the decision are both made from the
    // state.
    dropStaleAnnouncement();
    offerCells();
    if (state_.candidates.count == 0)
        return computerFindsNoCell();
    bool fellBack = false;
    ComputerDecision decision = state_.controlledBy(Expert)
                                    ? decideAsExpert(state_, expertTables_, fellBack)
                                    : decideAfterThrow(state_);
    if (playDecision(decision)) {
        // fellBack adds 1 or 0; a decision counts as at most one fallback, since the path below
        // returns early when it is already set.
        expertFallbacks_ += fellBack;
        return true;
    }
    if (!state_.controlledBy(Expert) || fellBack)
        return false;
    ++expertFallbacks_; // the expert's move was refused
    // The refused move may have left its announcement in place; this second decision is made from
    // the state as it now stands.
    return playDecision(decideAfterThrow(state_));
}

// A fill, or the target announced (unless it already is) and the dice held.
bool TurnModel::playDecision(const ComputerDecision& decision) {
    if (decision.filled)
        return fillCell(decision.column, decision.category);
    const Target& target = decision.target;
    bool announced =
        state_.announcedColumn == target.column && state_.announcedCategory == target.category;
    if (decision.announces && !announced && !announce(target.column, target.category))
        return false;
    return computerKeep(decision.held);
}

bool TurnModel::computerKeep(const int (&held)[kDiceCount]) {
    if (!computerPlaying() || !choosingCell() || state_.throwsLeft <= 0)
        return false;
    for (int flag : held)
        if (flag != 0 && flag != 1)
            return false;
    // A die set aside earlier stays out even if its new flag is 0, because only a die still in
    // play has inPlay changed. With dice 0 to 2 in play and die 1 held, dice 0 and 2 are thrown
    // again.
    for (int die = 0; die < kDiceCount; ++die) {
        state_.dice.held[die] = held[die];
        if (state_.dice.inPlay[die])
            state_.dice.inPlay[die] = !held[die];
    }
    events_->diceKept(state_);
    state_.phase = TurnPhase::Throw;
    played(diceCommand(CommandKind::Keep, held));
    return true;
}

bool TurnModel::computerFindsNoCell() {
    if (!computerPlaying() || !choosingCell())
        return false;
    buildCandidates(state_, state_.dice.face);
    if (state_.candidates.count != 0)
        return false;
    state_.cellChosen = true; // nothing can be filled: the turn passes
    played(commandOf(CommandKind::NoCell));
    return true;
}

bool TurnModel::computerPassTurn() {
    if (!computerPlaying() || !state_.cellChosen)
        return false;
    nextTurn();
    played(commandOf(CommandKind::EndTurn));
    return true;
}

// Only one point is held: filling a cell after announcing it replaces the announcement's point, so
// undo then takes back the fill alone.
void TurnModel::keepUndoPoint() {
    undoPoint_ = state_;
    undoable_ = true;
    commandsAtUndoPoint_ = commandsPlayed_;
    events_->undoPointKept(state_);
}

bool TurnModel::noteHint() {
    if (!choosing() || state_.coefficientPhase)
        return false;
    ++state_.current().hintsUsed;
    played(commandOf(CommandKind::Hint));
    return true;
}

// An undo point outlives passTurn, so the next player, if human, can still take the move back
// until the dice are released.
bool TurnModel::canUndo() const {
    return undoable_ && humanPlaying();
}

bool TurnModel::undo() {
    if (!canUndo())
        return false;
    int hintsUsed[kMaxPlayers];
    for (int p = 0; p < kMaxPlayers; ++p)
        hintsUsed[p] = state_.players[p].hintsUsed;
    const int hintsAtUndoPoint = undoPoint_.current().hintsUsed;
    state_ = undoPoint_;
    // A hint stays used when its move is taken back.
    for (int p = 0; p < kMaxPlayers; ++p)
        state_.players[p].hintsUsed = hintsUsed[p];
    undoable_ = false;
    events_->stateRestored(state_);
    // With the undo point at command 10, an announcement and a hint make 12: listeners are told
    // that 2 were taken back, the count returns to 10, and the hint told again makes it 11.
    events_->commandsTakenBack(state_, int(commandsPlayed_ - commandsAtUndoPoint_));
    commandsPlayed_ = commandsAtUndoPoint_;
    tellKeptHints(hintsAtUndoPoint);
    return true;
}

// The hints counted since the undo point were taken back with their
// commands, but stay used: they are played again after the undo.
void TurnModel::tellKeptHints(int hintsAtUndoPoint) {
    // Only the undo point's player can have used hints since: another player's hints need a throw
    // first, and releasing the dice ends the undo.
    for (int n = hintsAtUndoPoint; n < state_.current().hintsUsed; ++n)
        played(commandOf(CommandKind::Hint));
}
