#include "game/expert/ExpertHint.h"

bool expertHint(const GameState& game, const StrategyTables& tables, ExpertMove& hint) {
    if (!game.controlledBy(Human) || game.phase != TurnPhase::Choose || game.coefficientPhase ||
        game.cellChosen)
        return false;
    return chooseExpertMove(game, tables, hint);
}
