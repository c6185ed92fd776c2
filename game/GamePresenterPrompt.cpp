// The presenter's prompt: what the next click does, over the table.
#include "game/ElementNames.h"
#include "game/GamePresenter.h"
#include "game/MenuElements.h"

using namespace element_names;

namespace {

// A cell of an announced column is on offer with nothing announced yet.
bool announcementOnOffer(const GameState& state) {
    // A turn announces one cell at most, so once a column is set there is nothing left to
    // announce.
    if (state.announcedColumn != -1)
        return false;
    for (int i = 0; i < state.candidates.count; ++i)
        if (state.settings.columnTypes[state.candidates.items[i].column] == Announced)
            return true;
    return false;
}

TurnPrompt choosingPrompt(const GameState& state, const PromptContext& context) {
    // A notice of a normal turn closes with the click that plays on.
    if (state.cellChosen)
        return state.phase == TurnPhase::Notice ? TurnPrompt::NothingToScore : TurnPrompt::EndTurn;
    // Both must hold: the button can be pressed and the model still has a throw left.
    const bool throwAgain = context.throwAgainOffered && state.throwsLeft > 0;
    if (announcementOnOffer(state))
        return throwAgain ? TurnPrompt::AnnounceScoreOrThrow : TurnPrompt::AnnounceOrScore;
    if (!throwAgain)
        return TurnPrompt::Score;
    return state.announcedColumn != -1 ? TurnPrompt::ThrowOrScoreAnnounced
                                       : TurnPrompt::KeepThrowOrScore;
}

} // namespace

TurnPrompt promptFor(const GameState& state, const PromptContext& context) {
    // A turn that no human controls waits for no click, so it gets no prompt.
    if (!state.controlledBy(Human))
        return TurnPrompt::None;
    switch (state.phase) {
    case TurnPhase::Throw:
        // In the coefficient phase the prompt speaks of a single die, otherwise of the dice.
        if (state.diceInHand)
            return state.coefficientPhase ? TurnPrompt::ThrowDie : TurnPrompt::ThrowDice;
        // With the dice out of the hand a click matters only if it reads them, and then not before
        // they lie still.
        return context.readOnClick && context.diceAtRest ? TurnPrompt::ReadDice : TurnPrompt::None;
    case TurnPhase::Notice:
        if (state.coefficientPhase)
            return TurnPrompt::DrawCoefficient;
        return choosingPrompt(state, context);
    case TurnPhase::Choose:
        return choosingPrompt(state, context);
    case TurnPhase::CoefficientsDone:
        return TurnPrompt::CoefficientsDrawn;
    }
    return TurnPrompt::None;
}

void GamePresenter::showPrompt(const GameState& state, bool readOnClick, bool diceAtRest) {
    // The context includes the state of the "throw again" button, so the button has to be up to
    // date before the prompt is worked out.
    showPrompt(promptFor(state, {readOnClick, diceAtRest, throwAgainOffered()}));
}

void GamePresenter::showPrompt(TurnPrompt prompt) {
    GuiElement* shown = element(kNotice);
    // The prompt's number picks the choice to show, so the order of TurnPrompt must match the
    // element's choices. For None the old choice stays selected and the element is just hidden.
    if (prompt != TurnPrompt::None)
        selectChoice(shown, static_cast<int>(prompt));
    setVisible(shown, prompt != TurnPrompt::None);
}
