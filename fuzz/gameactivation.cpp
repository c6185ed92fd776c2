// Feeds arbitrary element names, one a line, to a human turn waiting for a
// cell, as the menu script's stored messages would: no name may overwrite a
// filled cell or touch a column or a player out of play.
#include "game/GameFlow.h"
#include "gui/MenuSystem.h"

#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

struct Table {
    Settings settings;
    MenuSystem menu;
    std::unique_ptr<PhysicsWorld> world = std::make_unique<PhysicsWorld>();
    RigidBody bodies[kDiceCount];
    RigidBody* dice[kDiceCount] = {&bodies[0], &bodies[1], &bodies[2], &bodies[3], &bodies[4]};
    DiceState state;
    DiceThrow diceThrow{*world, dice, state};
    GameFlow flow{settings, menu, diceThrow, state, dice};

    Table() {
        settings.playerCount = 1;
        settings.control[0] = Human;
        settings.columnCount = 2;
        settings.columnTypes[0] = Announced;
        settings.columnTypes[1] = Free;
        for (RigidBody& body : bodies)
            setUpDieBody(body);
    }

    // A new game whose first throw lies at rest, read and waiting for a cell.
    void waitForACell() {
        flow.newGame();
        flow.game().players[0].sheet.cells[1][CellYam] = 7;
        flow.gameClick(0, 0);
        for (RigidBody& body : bodies) {
            body.position.y = 0.005f;
            body.velocity = body.angularVelocity = {};
        }
        flow.gameClick(0, 0);
        if (flow.phase() == TurnPhase::Notice)
            flow.gameClick(0, 0);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Table table;
    table.waitForACell();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    while (!input.empty()) {
        size_t end = input.find('\n');
        table.flow.gameActivation(input.substr(0, end));
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    }
    const GameState& game = table.flow.game();
    if (game.players[0].sheet.cells[1][CellYam] != 7)
        std::abort();
    for (int p = 0; p < kMaxPlayers; ++p)
        for (int c = p == 0 ? 2 : 0; c < kMaxColumns; ++c)
            for (int k = 0; k < kCategoryCount; ++k)
                if (game.players[p].sheet.cells[c][k] != -1)
                    std::abort();
    return 0;
}
