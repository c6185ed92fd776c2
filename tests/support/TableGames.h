#pragma once

#include "game/ComputerTurn.h"
#include "game/GameRecorder.h"
#include "game/RandomSource.h"
#include "game/TurnModel.h"

#include <string>
#include <vector>

// Whole games on the turn model alone, for the tests, the benchmarks and the
// fuzz seeds: computer seats step as in play, human seats are clicked by a
// seeded random player.

// One seat per control given, one column per type.
struct TableSetup {
    std::vector<PlayerControl> seats;
    std::vector<int> types;
    int coefficients = 0;
    // The menu keeps the types of the columns it hides when the count
    // goes down.
    int hiddenType = Dry;
};

inline void startTable(TurnModel& model, const TableSetup& setup) {
    // Names and photos that a record has to carry as they are.
    static const char16_t* const kNames[kMaxPlayers] = {u"Zoé",       u"Léon 🎲", u"",
                                                        u"Ana Maria", u"  Lou ", u"Øyvind"};
    Settings settings;
    settings.playerCount = int(setup.seats.size());
    settings.columnCount = int(setup.types.size());
    for (int c = 0; c < kMaxColumns; ++c)
        settings.columnTypes[c] =
            c < settings.columnCount ? setup.types[size_t(c)] : setup.hiddenType;
    settings.useCoefficients = setup.coefficients;
    TurnModel::Seat seats[kMaxPlayers];
    for (int n = 0; n < kMaxPlayers; ++n) {
        settings.control[n] = n < settings.playerCount ? setup.seats[size_t(n)] : Computer;
        seats[n] = {PlayerControl(settings.control[n]), (n * 7 + 3) % 10, kNames[n]};
    }
    model.startGame(settings, seats);
}

// A human who clicks at random, now and then where nothing happens: it
// releases and reads the dice, holds and frees dice, throws again, asks
// for hints, announces and fills cells on offer, closes notices, passes and
// sometimes takes a choice back. The same seed clicks the same way.
class RandomHuman {
  public:
    explicit RandomHuman(unsigned seed) : random_(seed) {}

    // One click of the human to play.
    void play(TurnModel& model) {
        const GameState& state = model.state();
        if (model.canUndo() && chance(15)) {
            model.undo();
        } else if (chance(4)) {
            strayClick(model);
        } else if (state.phase == TurnPhase::Notice) {
            model.closeNotice();
        } else if (state.phase == TurnPhase::CoefficientsDone) {
            model.finishCoefficients();
        } else if (state.phase == TurnPhase::Throw) {
            state.diceInHand ? model.releaseDice() : model.readThrow(randomFaces());
        } else if (state.cellChosen) {
            model.passTurn();
        } else {
            choose(model);
        }
    }

  private:
    int below(int n) { return random_.next() % n; }
    bool chance(int percent) { return below(100) < percent; }

    const int (&randomFaces())[kDiceCount] {
        for (int& face : faces_)
            face = 1 + below(6);
        return faces_;
    }

    void choose(TurnModel& model) {
        const GameState& state = model.state();
        switch (below(8)) {
        case 0:
            model.noteHint();
            return;
        case 1:
            model.holdDie(below(kDiceCount));
            return;
        case 2:
            model.freeDie(below(kDiceCount));
            return;
        case 3:
        case 4:
            if (model.throwAgain())
                return;
        }
        if (state.candidates.count == 0)
            return;
        const Candidate& cell = state.candidates.items[below(state.candidates.count)];
        // A cell of an announced column is on offer at the first throw to
        // be announced, and is filled once it is.
        if (state.settings.columnTypes[cell.column] == Announced && state.announcedColumn == -1)
            model.announce(cell.column, cell.category);
        else
            model.fillCell(cell.column, cell.category);
    }

    // A click the model may well refuse.
    void strayClick(TurnModel& model) {
        switch (below(7)) {
        case 0:
            model.releaseDice();
            break;
        case 1:
            model.holdDie(below(kDiceCount + 1) - 1);
            break;
        case 2:
            model.throwAgain();
            break;
        case 3:
            model.fillCell(below(kMaxColumns), below(kCategoryCount));
            break;
        case 4:
            model.announce(below(kMaxColumns), below(kCategoryCount));
            break;
        case 5:
            model.passTurn();
            break;
        case 6:
            model.noteHint();
            break;
        }
    }

    SeededRandom random_;
    int faces_[kDiceCount] = {};
};

// Plays at most steps clicks and computer steps, fewer when the game ends.
inline void playSteps(TurnModel& model, RandomHuman& human, ComputerTurn& computer, long steps) {
    for (long step = 0; step < steps && !model.state().finished; ++step) {
        if (model.state().machinePlaying())
            computer.update(model, ComputerTurn::kPause);
        else
            human.play(model);
    }
}

// The record of a whole game from its seed; empty when it did not end.
inline std::string recordOfGame(const TableSetup& setup, unsigned seed) {
    TurnModel model;
    GameRecorder recorder;
    model.setEvents(&recorder);
    startTable(model, setup);
    SeededRandom dice(seed);
    ComputerTurn computer(dice);
    RandomHuman human(seed + 1);
    playSteps(model, human, computer, 100000);
    return model.state().finished ? recorder.text() : std::string();
}
