/*
 * Turns clicks, flicks, pressed elements and frame time into calls on the turn model, and lets the
 * model's events move the dice on the table. An input first closes a turn's notice, then acts on
 * the phase it finds, and mostly ends in followModel, which brings the buttons, the hint, the
 * cursor and the prompt up to date. gameUpdate drives the rest: the physics of a human's throw, or
 * the computer's decisions and the flight of its dice.
 */
#include "game/GameFlow.h"

#include "game/expert/ExpertHint.h"

#include <algorithm>

GameFlow::GameFlow(const Settings& menuSettings, MenuSystem& menu, DiceTable& table)
    : menuSettings_(menuSettings), table_(table), presenter_(menu) {
    // Both lists start with this flow and the presenter; they part later, when a recorder or
    // watcher joins events_ alone.
    for (TurnEventsFanOut* fanOut : {&events_, &shown_}) {
        fanOut->add(this);
        fanOut->add(&presenter_);
    }
    model_.setEvents(&events_);
    // The throw keeps a pointer into this flow's model, so the table must not step its dice once
    // the flow is gone.
    table_.diceThrow.follow(model_.state().dice);
}

void GameFlow::setListener(TurnEvents* listener) {
    for (TurnEventsFanOut* fanOut : {&events_, &shown_}) {
        fanOut->remove(listener_);
        fanOut->add(listener);
    }
    listener_ = listener;
}

void GameFlow::setRecorder(GameRecorder* recorder) {
    events_.remove(recorder_);
    recorder_ = recorder;
    events_.add(recorder);
}

void GameFlow::diceToHand(const GameState& state) {
    table_.diceThrow.diceInHand(state.coefficientPhase);
}

void GameFlow::diceReleased(const GameState&) {
    table_.diceThrow.releaseDice(releaseVelocity_);
    // Used once: without this reset the next release by click or key would repeat the flick.
    releaseVelocity_ = {};
}

void GameFlow::startFlick(int mouseX, int mouseY, float ms) {
    flicking_ = canFlick();
    flick_.start(ms, float(mouseX), float(mouseY));
}

void GameFlow::moveFlick(int mouseX, int mouseY, float ms) {
    if (flicking_)
        flick_.moveTo(ms, float(mouseX), float(mouseY));
}

// The dice may have left the hand another way meanwhile (a key): then the
// release throws nothing.
void GameFlow::endFlick(int mouseX, int mouseY, float ms) {
    if (!flicking_)
        return;
    // Cleared before the second test, so the gesture ends even when it throws nothing.
    flicking_ = false;
    if (!canFlick())
        return;
    flick_.moveTo(ms, float(mouseX), float(mouseY));
    // Set before gameClick, because the release happens inside that call and diceReleased reads
    // the velocity there.
    releaseVelocity_ =
        flickVelocity(flick_.velocityAt(ms), picker_ ? picker_->tableAxes() : TableAxes{});
    gameClick(mouseX, mouseY);
}

void GameFlow::undoPointKept(const GameState&) {
    std::copy(table_.bodies, table_.bodies + kDiceCount, undoBodies_);
}

void GameFlow::stateRestored(const GameState&) {
    std::copy(undoBodies_, undoBodies_ + kDiceCount, table_.bodies);
}

void GameFlow::cellsOffered(const GameState&) {
    cursor_ = {};
    presenter_.showCellCursor(cursor_);
}

void GameFlow::newGame() {
    tellReplaysToScreenOnly(false);
    computer_.restart();
    flight_.land(table_.dice);
    TurnModel::Seat seats[kMaxPlayers];
    presenter_.readSeats(menuSettings_, seats);
    model_.startGame(menuSettings_, seats);
    followModel();
    gameUpdate(kFirstFrameMs);
}

void GameFlow::playAgain() {
    tellReplaysToScreenOnly(false);
    computer_.restart();
    // A copy, since startGame replaces the state game() refers to while its settings and seats are
    // still needed.
    const GameState last = game();
    TurnModel::Seat seats[kMaxPlayers];
    for (int n = 0; n < kMaxPlayers; ++n)
        seats[n] = {last.players[n].control, last.players[n].photo, last.players[n].name};
    model_.startGame(last.settings, seats);
    gameUpdate(kFirstFrameMs);
}

void GameFlow::abandon() {
    tellReplaysToScreenOnly(false);
    model_.restore(GameState{});
}

void GameFlow::gameUpdate(float dt) {
    if (watching_) {
        watchStep(dt);
        return;
    }
    if (humanPlaying() && phase() == TurnPhase::Throw) {
        table_.diceThrow.throwStep(dt);
        if (!menuSettings_.readDiceOnClick)
            readRestingDice();
    } else if (computerPlaying()) {
        // Read every frame, so a speed changed in the menus takes effect within the running game.
        computer_.setSpeed(menuSettings_.computerSpeed);
        flight_.update(dt, table_.dice);
        if (computer_.update(model_, dt)) {
            // The old flight ends before the dice are placed, and the new one starts from the
            // fresh layout. A pause of 800 gives a flight of 400.
            flight_.land(table_.dice);
            table_.place(computer_.layout(), game().dice);
            flight_.start(table_.dice, game().dice, computer_.pause() * kFlightShare);
        }
    }
    showTurnButtons();
    // Asked again because the update above may have ended the computer's turn.
    if (!computerPlaying())
        flight_.land(table_.dice);
    showPrompt();
}

void GameFlow::gameClick(int mouseX, int mouseY) {
    if (!humanPlaying())
        return;
    // The phase is read after this, so one click can both close the notice and hold a die.
    closeTurnNotice();
    if (phase() == TurnPhase::Choose && !cellChosen())
        holdOrFreeDie(mouseX, mouseY);
    else
        goOn();
    followModel();
}

void GameFlow::goOn() {
    switch (phase()) {
    case TurnPhase::Throw:
        // One click releases the dice and a later one reads them; a click while they still roll
        // does nothing.
        if (diceInHand())
            model_.releaseDice();
        else
            readRestingDice();
        break;
    case TurnPhase::Notice:
        model_.closeNotice();
        break;
    case TurnPhase::Choose:
        model_.passTurn();
        break;
    case TurnPhase::CoefficientsDone:
        model_.finishCoefficients();
        break;
    }
}

void GameFlow::followModel() {
    showTurnButtons();
    presenter_.dropStaleHint(game());
    // The cursor goes as soon as no cell can be chosen: in another phase, or once one is filled.
    if (cursor_.shown() && (phase() != TurnPhase::Choose || cellChosen())) {
        cursor_ = {};
        presenter_.showCellCursor(cursor_);
    }
    showPrompt();
}

void GameFlow::showTurnButtons() {
    presenter_.showUndo(model_.canUndo());
    presenter_.showHintButton(model_.expertTables() && hintApplies(game()));
}

void GameFlow::showPrompt() {
    bool atRest = !diceInHand() && !table_.diceThrow.diceMoving();
    presenter_.showPrompt(game(), menuSettings_.readDiceOnClick != 0, atRest);
}

void GameFlow::closeTurnNotice() {
    // Notices of the coefficient phase are left for goOn, so they stay until the player clicks.
    if (phase() == TurnPhase::Notice && !coefficientPhase())
        model_.closeNotice();
}

void GameFlow::throwFromHand() {
    gameUpdate(kFirstFrameMs);
    model_.releaseDice();
    followModel();
}

bool GameFlow::undo() {
    bool undone = model_.undo();
    followModel();
    return undone;
}

void GameFlow::readRestingDice() {
    if (diceInHand() || table_.diceThrow.diceMoving())
        return;
    int faces[kDiceCount];
    table_.diceThrow.readFaces(faces);
    model_.readThrow(faces);
}

void GameFlow::holdOrFreeDie(int mouseX, int mouseY) {
    if (!picker_)
        return;
    // A die on the table is tried first; only when the model refuses to hold it is the click tried
    // on the held dice.
    if (!model_.holdDie(picker_->pickTableDie(mouseX, mouseY)))
        model_.freeDie(picker_->pickHeldDie(mouseX, mouseY));
}

void GameFlow::gameActivation(std::string_view name) {
    // Looking at another sheet comes before the test for a human, so it works during a computer's
    // turn or a replay too.
    if (presenter_.viewSheetOf(game(), name) || !humanPlaying())
        return;
    closeTurnNotice();
    int column = -1, category = -1;
    // While another player's sheet is on show its cell buttons are ignored, or a press would fill
    // the current player's own cell.
    if (!presenter_.showingOwnSheet() && GamePresenter::cellOfButton(name, column, category))
        return;
    if (GamePresenter::asksForHint(name)) {
        showHint();
        return;
    }
    if (GamePresenter::activate(model_, name))
        throwFromHand();
    followModel();
}

bool GameFlow::showHint() {
    const StrategyTables* tables = model_.expertTables();
    ExpertMove hint;
    if (!tables || !expertHint(game(), *tables, hint))
        return false;
    // Counted only once a hint was found, so a failed request costs the player nothing.
    model_.noteHint();
    presenter_.showHint(game(), hint);
    return true;
}
