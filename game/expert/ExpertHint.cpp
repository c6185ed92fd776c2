/*
 * Runs the expert's own move search on the live game, but only when the turn's state allows a
 * hint.
 */
#include "game/expert/ExpertHint.h"

bool hintApplies(const GameState& game) {
    return game.controlledBy(Human) && game.phase == TurnPhase::Choose && !game.coefficientPhase &&
           !game.cellChosen;
}

bool expertHint(const GameState& game, const StrategyTables& tables, ExpertMove& hint) {
    return hintApplies(game) && chooseExpertMove(game, tables, hint);
}
