// Games kept as records: one resumed where it stopped, one watched again.
#include "game/GameFlow.h"

namespace {

// Steps the eye can follow take a computer's pause when watched; the
// others (a release, a die held, a notice closed) pass at once.
bool shownWithPause(CommandKind kind) {
    switch (kind) {
    case CommandKind::Read:
    case CommandKind::Throw:
    case CommandKind::Fill:
    case CommandKind::Keep:
    case CommandKind::Announce:
    case CommandKind::DrawCoefficient:
        return true;
    default:
        return false;
    }
}

} // namespace

void GameFlow::tellReplaysToScreenOnly(bool screenOnly) {
    // Both directions end a running replay, so watch has to set watching_ again after its own
    // call.
    watching_ = false;
    model_.setEvents(screenOnly ? &shown_ : &events_);
}

bool GameFlow::resume(const GameRecord& record) {
    tellReplaysToScreenOnly(true);
    flight_.land(table_.dice);
    const size_t kept = resumeRecord(record, model_);
    computer_.restart();
    // The normal event target is restored before the outcome is tested, so it is back in place on
    // the failing path too.
    tellReplaysToScreenOnly(false);
    if (game().currentPlayer < 0 || finished()) {
        abandon();
        return false;
    }
    // Dice that are not in the hand must lie on the table, so they get positions to match the
    // restored faces.
    if (!diceInHand())
        layDiceOut();
    // Recording goes on from the number of commands resumeRecord returned, which need not be the
    // length of the record.
    if (recorder_)
        recorder_->resumeFrom(game(), record.commands, kept);
    followModel();
    return true;
}

void GameFlow::watch(const GameRecord& record) {
    tellReplaysToScreenOnly(true);
    flight_.land(table_.dice);
    watched_ = record;
    watchedNext_ = 0;
    watchTimer_ = 0;
    startRecordedGame(record, model_);
    watching_ = true;
}

void GameFlow::watchStep(float frameMs) {
    watchTimer_ += frameMs;
    computer_.setSpeed(menuSettings_.computerSpeed);
    // One call may apply several commands. Those without a pause run on at once, while a pausing
    // one resets the timer, so the next pausing one waits for a later frame as long as the pause
    // is above zero.
    while (watching_ && watchedNext_ < watched_.commands.size()) {
        const GameCommand& command = watched_.commands[watchedNext_];
        bool pauses = shownWithPause(command.kind);
        if (pauses && watchTimer_ < computer_.pause())
            break;
        if (pauses)
            watchTimer_ = 0;
        ++watchedNext_;
        if (!applyCommand(model_, command)) {
            watching_ = false; // a record this game cannot play: it stops there
            break;
        }
        if (command.kind == CommandKind::Read || command.kind == CommandKind::Throw)
            layDiceOut();
    }
    // The commands just applied may have brought up prompts and buttons meant for a player; they
    // are taken away after the loop on each call, since a watcher has no move to make.
    presenter_.showPrompt(TurnPrompt::None);
    presenter_.showUndo(false);
    presenter_.showHintButton(false);
}

void GameFlow::layDiceOut() {
    // The copy lets all dice be marked as in play for the layout without touching the state of the
    // game.
    DiceState everyDie = game().dice;
    for (int& inPlay : everyDie.inPlay)
        inPlay = 1;
    // The faces are read as digits in base 7, so the same throw is laid out the same way again:
    // 1,2,3,4,5 runs through 1, 9, 66, 466 to 3267.
    unsigned seed = 0;
    for (int face : everyDie.face)
        seed = seed * 7 + unsigned(face);
    SeededRandom random(seed);
    DiceLayout layout = rollComputerDice(everyDie, random);
    // The roll is wanted for its positions; its faces are replaced before the dice are placed, or
    // the table would show another throw than the game holds.
    std::copy(std::begin(everyDie.face), std::end(everyDie.face), layout.face);
    placeComputerDice(table_.dice, layout, everyDie);
}
