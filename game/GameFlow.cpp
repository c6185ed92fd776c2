#include "game/GameFlow.h"

#include "game/MenuElements.h"
#include "gui/GuiMesh.h"
#include "gui/MenuSystem.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

// Cell buttons of an announced column are tinted red, the others blue.
constexpr float kAnnouncedTint[3] = {1.0f, 0.6f, 0.6f};
constexpr float kPlainTint[3] = {0.6f, 0.6f, 1.0f};
// TXT_TOTAL moves right by this much per column beyond the first.
constexpr float kTotalStep = 20;
constexpr float kTotalOffset = -17;

} // namespace

GameFlow::GameFlow(const Settings& menuSettings, MenuSystem& menu, DiceThrow& diceThrow,
                   DiceState& dice, RigidBody* const (&bodies)[kDiceCount])
    : menuSettings_(menuSettings), menu_(menu), diceThrow_(diceThrow), dice_(dice), sheet_(menu) {
    for (int die = 0; die < kDiceCount; ++die)
        bodies_[die] = bodies[die];
    game_.settings = menuSettings;
}

GuiElement* GameFlow::element(std::string_view name) const {
    return menu_.findByName(name);
}

GuiElement* GameFlow::numbered(const char* prefix, int n) const {
    return menu_.findByName(prefix + std::to_string(n));
}

bool GameFlow::computerPlaying() const {
    return !finished_ && game_.currentPlayer >= 0 &&
           game_.players[game_.currentPlayer].control == Computer;
}

bool GameFlow::humanPlaying() const {
    return !finished_ && game_.currentPlayer >= 0 &&
           game_.players[game_.currentPlayer].control == Human;
}

// Coefficients are drawn column by column and player by player, so the
// last player's last column is the last one drawn.
bool GameFlow::lastCoefficientDrawn() const {
    const Settings& s = game_.settings;
    return game_.players[s.playerCount - 1].sheet.cells[s.columnCount - 1][CellCoef1] != -1;
}

bool GameFlow::coefficientMissing() const {
    const Settings& s = game_.settings;
    return game_.players[game_.currentPlayer].sheet.cells[s.columnCount - 1][CellCoef1] == -1;
}

void GameFlow::readPlayers() {
    for (int n = 1; n <= kMaxPlayers; ++n) {
        Player& player = game_.players[n - 1];
        if (auto* photo = dynamic_cast<GuiMesh*>(numbered("GRAPH_PHOTO", n)))
            player.photo = photo->texture;
        int control = currentChoice(numbered("OPT_PLAYER", n));
        if (control != Human && control != Computer)
            control = game_.settings.control[n - 1];
        player.control = control == Computer ? Computer : Human;
        if (GuiElement* name = numbered("TXT_PLAYER", n)) {
            size_t length = std::min(name->text.size(), std::size(player.name) - 1);
            name->text.copy(player.name, length);
            player.name[length] = 0;
        }
    }
}

void GameFlow::layOutColumns() {
    const Settings& s = game_.settings;
    for (int n = 1; n <= kMaxColumns; ++n) {
        setShownAndActive(numbered("GRID_MAINCOL", n), n <= s.columnCount);
        selectChoice(numbered("OPT_COL", n), s.columnTypes[n - 1]);
        if (GuiElement* grid = numbered("GRID_COL", n)) {
            const float* tint = s.columnTypes[n - 1] == Announced ? kAnnouncedTint : kPlainTint;
            for (int i = 0; i < 3; ++i)
                grid->channels[COLOR_R + i] = tint[i];
        }
    }
    if (GuiElement* total = element("TXT_TOTAL")) {
        GuiElement* firstColumn = element("GRID_MAINCOL1");
        float base = firstColumn ? firstColumn->colour[0] : 1.0f;
        total->channels[TRANSLATION_X] =
            base + kTotalOffset + kTotalStep * float(s.columnCount - 1);
    }
}

void GameFlow::putDiceInHand() {
    diceThrow_.diceInHand(coefficientPhase_);
    diceInHand_ = true;
}

void GameFlow::drawCoefficient() {
    int column = 0;
    while (column < game_.settings.columnCount &&
           game_.current().sheet.cells[column][CellCoef1] != -1)
        ++column;
    assignCoefficient(game_, dice_.face[0]);
    if (listener_ && column < game_.settings.columnCount)
        listener_->coefficientDrawn(game_, column, dice_.face[0]);
    sheet_.refreshSheet(game_);
}

void GameFlow::showNotice(int choice) {
    GuiElement* notice = element("GRAPH_INTERF_TEXT");
    selectChoice(notice, choice);
    setVisible(notice, true);
    phase_ = TurnPhase::Notice;
}

void GameFlow::enableNextThrow(bool on) {
    setActive(element("BUT_NXTSHOOT"), on);
    setVisible(element("GRA_NXTSHOOTN"), on);
    if (!on)
        setVisible(element("GRA_NXTSHOOTO"), false);
}

void GameFlow::newGame() {
    finished_ = false;
    game_.settings = menuSettings_;
    readPlayers();
    newSheets(game_);
    sheet_.bind();
    layOutColumns();
    setShownAndActive(element("MENU_GRID"), false);
    setVisible(element("MENU_INTERFACE"), false);
    enableNextThrow(false);
    coefficientPhase_ = game_.settings.useCoefficients != 0;
    if (!coefficientPhase_)
        for (int n = 1; n <= kMaxColumns; ++n) {
            std::string column = "TXT_COL" + std::to_string(n);
            showText(menu_, element(column + "_COEF1"), u"-");
            showText(menu_, element(column + "_COEF2"), u"-");
        }
    for (int die = 0; die < kDiceCount; ++die) {
        dice_.inPlay[die] = !coefficientPhase_ || die == 0;
        dice_.held[die] = 0;
    }
    phase_ = TurnPhase::Throw;
    selectChoice(element("GRAPH_INTERF_TEXT"), 0);
    setVisible(element("GRAPH_INTERF_TEXT"), false);
    game_.currentPlayer = -1;
    nextTurn();
    setVisible(element("MENU_INTERFACE"), true);
    putDiceInHand();
    sheet_.disableCells();
    if (coefficientPhase_ && game_.players[0].control == Human)
        showNotice(0);
    setVisible(element("GRAPH_AUTOMATIC"), false);
    gameUpdate(kFirstFrameMs);
}

void GameFlow::nextTurn() {
    phase_ = TurnPhase::Throw;
    if (++game_.currentPlayer >= game_.settings.playerCount) {
        game_.currentPlayer = 0;
        if (game_.players[0].grandTotal != -1) {
            endGame();
            return;
        }
    }
    cellChosen_ = false;
    if (game_.settings.useCoefficients && !lastCoefficientDrawn()) {
        game_.throwsLeft = 1;
    } else {
        game_.throwsLeft = 3;
        coefficientPhase_ = false;
    }
    const Player& player = game_.players[game_.currentPlayer];
    if (GuiElement* photo = element("GRAPH_PHOTO_INTER"))
        photo->setStateTexture(player.photo, STATE_NORMAL);
    showText(menu_, element("TXT_NAME_INTER"), player.name);
    selectChoice(element("TXT_NBSHOOT_INTER"), game_.throwsLeft);
    game_.announcedColumn = game_.announcedCategory = -1;
    for (int die = 0; die < kDiceCount; ++die) {
        dice_.held[die] = 0;
        dice_.inPlay[die] = 1;
    }
    if (player.control == Computer) {
        computerTimer_ = kComputerPause;
    } else {
        setVisible(element("MENU_GRID"), false);
        putDiceInHand();
    }
    setActive(element("MENU_GRID"), player.control == Human);
}

void GameFlow::refreshTurnPanel() {
    GuiElement* panel = element("MENU_INTERFACE");
    setVisible(panel, phase_ != TurnPhase::Notice);
    if (phase_ != TurnPhase::Notice)
        selectChoice(element("TXT_NBSHOOT_INTER"), game_.throwsLeft);
    bool anyUnsettled = false;
    for (int c = 0; c < game_.settings.columnCount; ++c) {
        int type = game_.settings.columnTypes[c];
        anyUnsettled |= type != Dry && type != Announced && !game_.current().sheet.isComplete(c);
    }
    // Another throw can only improve a cell of an unsettled column.
    if (game_.throwsLeft == 2 && humanPlaying() && anyUnsettled)
        enableNextThrow(true);
    else if ((game_.throwsLeft == 2 && !anyUnsettled) || game_.throwsLeft == 0)
        enableNextThrow(false);
}

void GameFlow::endGame() {
    setVisible(element("MENU_ENDGAME"), true);
    setVisible(element("MENU_GRID"), false);
    setVisible(element("MENU_INTERFACE"), false);
    finished_ = true;
    int best = -1;
    for (int n = 0; n < game_.settings.playerCount; ++n)
        best = std::max(best, game_.players[n].grandTotal);
    for (int n = 1; n <= kMaxPlayers; ++n) {
        GuiElement* name = numbered("TXT_RESPLAYER", n);
        GuiElement* score = numbered("TXT_SCOREPLAYER", n);
        bool seated = n <= game_.settings.playerCount;
        // A seat hidden by an earlier, smaller game must show again.
        setVisible(name, seated);
        setVisible(score, seated);
        setVisible(numbered("GRAPH_WINNER", n), seated && game_.players[n - 1].grandTotal == best);
        if (seated) {
            showText(menu_, name, game_.players[n - 1].name);
            showText(menu_, score, toText(game_.players[n - 1].grandTotal));
        }
    }
    if (listener_)
        listener_->gameEnded(game_);
}

void GameFlow::gameUpdate(float dt) {
    if (humanPlaying() && phase_ == TurnPhase::Throw)
        diceThrow_.throwStep(dt);
    else if (computerPlaying())
        computerStep(dt);
}
