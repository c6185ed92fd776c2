// Feeds arbitrary element names, one a line, to a human turn waiting for a
// cell, as the menu script's stored messages would: no name may overwrite a
// filled cell or touch a column or a player out of play. The game runs on
// its turn model alone, with no menu.
#include "game/GamePresenter.h"

#include <cstdlib>
#include <string_view>

namespace {

// A new game whose first throw is read and waits for a cell; the free
// column's YAM is already filled.
TurnModel waitingForACell() {
    Settings settings;
    settings.playerCount = 1;
    settings.control[0] = Human;
    settings.columnCount = 2;
    settings.columnTypes[0] = Announced;
    settings.columnTypes[1] = Free;
    TurnModel::Seat seats[kMaxPlayers];
    TurnModel model;
    model.startGame(settings, seats);
    GameState state = model.state();
    state.players[0].sheet.cells[1][CellYam] = 7;
    model.restore(state);
    model.releaseDice();
    model.readThrow({6, 6, 6, 6, 6});
    model.closeNotice();
    return model;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const TurnModel start = waitingForACell();
    TurnModel model = start;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    while (!input.empty()) {
        size_t end = input.find('\n');
        GamePresenter::activate(model, input.substr(0, end));
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    }
    const GameState& game = model.state();
    if (game.players[0].sheet.cells[1][CellYam] != 7)
        std::abort();
    for (int p = 0; p < kMaxPlayers; ++p)
        for (int c = p == 0 ? 2 : 0; c < kMaxColumns; ++c)
            for (int k = 0; k < kCategoryCount; ++k)
                if (game.players[p].sheet.cells[c][k] != -1)
                    std::abort();
    return 0;
}
