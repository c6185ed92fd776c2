#pragma once

#include "game/GameFlow.h"
#include "game/TableHeight.h"
#include "gui/GuiButton.h"
#include "gui/GuiGraphic.h"
#include "gui/GuiNull.h"
#include "gui/GuiOption.h"
#include "gui/GuiText.h"
#include "gui/MenuSystem.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

// A game screen made in C++ with the element names the game looks for, the
// dice on a physics world, and a flow over them: games run headless.
class FlowFixture : public ::testing::Test {
  protected:
    FlowFixture() {
        for (const char* name : {"MENU_GRID", "MENU_INTERFACE", "MENU_ENDGAME", "GRID_MAINCOL1",
                                 "GRID_MAINCOL2", "GRID_MAINCOL3", "GRID_MAINCOL4", "GRID_MAINCOL5",
                                 "GRID_COL1", "GRID_COL2", "GRID_COL3", "GRID_COL4", "GRID_COL5"})
            add<GuiNull>(name);
        for (const char* name :
             {"GRAPH_AUTOMATIC", "GRA_NXTSHOOTN", "GRA_NXTSHOOTO", "GRAPH_PHOTO_INTER"})
            add<GuiGraphic>(name);
        add<GuiButton>("BUT_NXTSHOOT");
        addOption("GRAPH_INTERF_TEXT", 12);
        addOption("TXT_NBSHOOT_INTER", 4);
        add<GuiText>("TXT_NAME_INTER");
        add<GuiText>("TXT_TOTAL");
        add<GuiText>("TXT_HANDOVER");
        add<GuiOption>("OPT_HANDOVER")->setText(u"{name}'s turn", -1);
        for (int n = 1; n <= 6; ++n) {
            std::string number = std::to_string(n);
            addOption("OPT_PLAYER" + number, 3);
            add<GuiGraphic>("GRAPH_PHOTO" + number)->texture = 100 + n;
            add<GuiText>("TXT_PLAYER" + number)->text = u"P" + std::u16string(1, u'0' + n);
            add<GuiText>("TXT_RESPLAYER" + number);
            add<GuiText>("TXT_SCOREPLAYER" + number);
            add<GuiGraphic>("GRAPH_WINNER" + number);
            add<GuiText>("TXT_RESRANK" + number);
            for (int c = 1; c <= 5; ++c)
                add<GuiText>("TXT_RESCELL" + number + "_" + std::to_string(c));
            add<GuiButton>("BUT_BOARD" + number);
            add<GuiText>("TXT_BOARD_NAME" + number);
            add<GuiText>("TXT_BOARD_SCORE" + number);
            add<GuiGraphic>("GRA_BOARD_TURN" + number);
        }
        for (int c = 1; c <= 5; ++c)
            addOption("OPT_RESCOL" + std::to_string(c), 5);
        addOption("OPT_RESLEGEND", 2);
        add<GuiGraphic>("TXT_ROW_COEF1");
        add<GuiGraphic>("TXT_ROW_COEF2");
        for (int c = 1; c <= 5; ++c) {
            std::string column = std::to_string(c);
            addOption("OPT_COL" + column, 5);
            for (int k = 0; k < kCellCount; ++k) {
                add<GuiText>("TXT_COL" + column + "_" + cellKey(k));
                if (k < kCategoryCount)
                    add<GuiButton>("BUT_COL" + column + "_" + cellKey(k));
            }
        }
    }

    template <class T> T* add(const std::string& name) {
        auto element = std::make_unique<T>();
        element->setName(name);
        return static_cast<T*>(menu.addElement(std::move(element), ""));
    }
    void addOption(const std::string& name, int choices) {
        auto* option = add<GuiOption>(name);
        for (int i = 0; i < choices; ++i)
            option->setText(u"choice " + std::u16string(1, u'0' + i), -1);
    }

    // Players 1..n with these controls, one column per type given.
    void setUp(std::vector<int> controls, std::vector<int> types, int coefficients = 0) {
        settings.playerCount = int(controls.size());
        for (size_t n = 0; n < controls.size(); ++n)
            static_cast<GuiOption*>(find("OPT_PLAYER" + std::to_string(n + 1)))
                ->selectChoice(controls[n]);
        settings.columnCount = int(types.size());
        for (size_t c = 0; c < types.size(); ++c)
            settings.columnTypes[c] = types[c];
        settings.useCoefficients = coefficients;
    }

    GuiElement* find(const std::string& name) { return menu.findByName(name); }
    bool visible(const std::string& name) { return find(name)->hasFlag(GuiFlags::VISIBLE); }
    bool active(const std::string& name) { return find(name)->hasFlag(GuiFlags::ACTIVE); }
    int choice(const std::string& name) {
        return static_cast<GuiOption*>(find(name))->currentChoice();
    }
    std::string text(const std::string& name) {
        const std::u16string& t = find(name)->text;
        return std::string(t.begin(), t.end());
    }
    // The results row (from 1) showing that name; 0 when none does.
    int resultRow(const std::string& name) {
        for (int row = 1; row <= 6; ++row)
            if (visible("TXT_RESPLAYER" + std::to_string(row)) &&
                text("TXT_RESPLAYER" + std::to_string(row)) == name)
                return row;
        return 0;
    }
    int cell(int player, int column, int category) {
        return flow.game().players[player].sheet.cells[column][category];
    }

    // The cell buttons on offer, as "column_key" with the column from 1.
    std::vector<std::string> offeredCells() {
        std::vector<std::string> names;
        for (int c = 1; c <= 5; ++c)
            for (int k = 0; k < kCategoryCount; ++k) {
                std::string name = "BUT_COL" + std::to_string(c) + "_" + cellKey(k);
                if (visible(name) && active(name))
                    names.push_back(name);
            }
        return names;
    }

    // Lays each die in play at rest on the table with that face up, and
    // lets the rest span pass.
    void settle(const std::array<int, kDiceCount>& faces) {
        static const float angles[6][3] = {{0, 0, 0},  {-90, 0, 0}, {0, 0, -90},
                                           {0, 0, 90}, {90, 0, 0},  {180, 0, 0}};
        for (int die = 0; die < kDiceCount; ++die) {
            if (!dice.inPlay[die])
                continue;
            RigidBody& body = bodies[die];
            body.position = {body.position.x, kFeltHeight + kDieHalfExtent, body.position.z};
            body.velocity = body.angularVelocity = {};
            const float* a = angles[faces[die] - 1];
            body.setOrientationAngles(a[0], a[1], a[2]);
        }
        flow.gameUpdate(DiceThrow::kRestSpanMs + DiceThrow::kStepMs);
    }

    // A human throw: the release click (none after "Throw again", which
    // throws at once), a frame of fall, the dice at rest with these faces,
    // read at once or by a click as the settings say.
    void humanThrow(const std::array<int, kDiceCount>& faces) {
        ASSERT_EQ(flow.phase(), TurnPhase::Throw);
        if (flow.diceInHand())
            flow.gameClick(0, 0);
        flow.gameUpdate(16);
        settle(faces);
        if (settings.readDiceOnClick)
            flow.gameClick(0, 0);
    }

    // Runs computer steps until the game ends or a human is to play.
    void runComputers(int maxSteps = 100000) {
        for (int step = 0; step < maxSteps && flow.computerPlaying(); ++step)
            flow.gameUpdate(GameFlow::kComputerPause);
    }

    Settings settings;
    MenuSystem menu;
    DiceTable table;
    RigidBody (&bodies)[kDiceCount] = table.bodies;
    GameFlow flow{settings, menu, table};
    // The dice as the game holds them, which the table shows.
    const DiceState& dice = flow.game().dice;
};
