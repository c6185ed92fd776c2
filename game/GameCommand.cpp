/*
 * Compares commands and turns each into one call of the turn model, whose answer goes back to the
 * caller unchanged. No rule is checked here: whether a command is allowed in the present phase is
 * the model's to say.
 */
#include "game/GameCommand.h"

#include "game/TurnModel.h"

#include <algorithm>
#include <iterator>

// Every field counts, even those the kind does not use: two Hold commands for die 2 differ if
// their dice arrays differ. Fields left at their defaults keep such commands equal.
bool operator==(const GameCommand& a, const GameCommand& b) {
    return a.kind == b.kind && std::equal(std::begin(a.dice), std::end(a.dice), b.dice) &&
           a.die == b.die && a.column == b.column && a.category == b.category;
}

bool applyCommand(TurnModel& model, const GameCommand& command) {
    switch (command.kind) {
    case CommandKind::Release:
        return model.releaseDice();
    case CommandKind::Read:
        return model.readThrow(command.dice);
    case CommandKind::Hold:
        return model.holdDie(command.die);
    case CommandKind::Free:
        return model.freeDie(command.die);
    case CommandKind::ThrowAgain:
        return model.throwAgain();
    case CommandKind::Announce:
        return model.announce(command.column, command.category);
    case CommandKind::Fill:
        return model.fillCell(command.column, command.category);
    case CommandKind::CloseNotice:
        return model.closeNotice();
    case CommandKind::PassTurn:
        return model.passTurn();
    case CommandKind::FinishCoefficients:
        return model.finishCoefficients();
    case CommandKind::Hint:
        return model.noteHint();
    case CommandKind::Throw:
        return model.computerThrew(command.dice);
    case CommandKind::DrawCoefficient:
        return model.computerDrawCoefficient();
    case CommandKind::Keep:
        return model.computerKeep(command.dice);
    case CommandKind::NoCell:
        return model.computerFindsNoCell();
    case CommandKind::EndTurn:
        return model.computerPassTurn();
    }
    // Reached only by a kind outside the enumerators, such as a bad number cast to CommandKind; it
    // counts as refused.
    return false;
}
