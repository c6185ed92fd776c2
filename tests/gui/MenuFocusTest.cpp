/*
 * Drives the keyboard focus of a menu with SDL key codes and checks which button it lands on and
 * which events it raises. Each test sends keys to the focus object, which picks among the buttons
 * of the menu it was built on and changes their states. Those changes queue events that messages()
 * dispatches and reads back as text. No renderer or script is involved: the elements are built by
 * hand in the constructor, fathers first.
 */
#include "gui/MenuFocus.h"
#include "gui/GuiButton.h"
#include "gui/GuiNull.h"
#include "gui/GuiOption.h"
#include "gui/MenuSystem.h"

#include <SDL/SDL_keysym.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Two menus: the main one with three buttons in a column (made out of
// order) and an option button, and a hidden one with a button of its own.
struct MenuFocusTest : ::testing::Test {
    MenuFocusTest() {
        add<GuiNull>("MAIN", "");
        add<GuiNull>("OTHER", "")->setFlag(GuiFlags::VISIBLE, false);
        // Reading order is from the top down, then left to right: PLAY at y 100, RULES and SOUND
        // at y 0 with x 0 and 200, QUIT at y -100. INACTIVE at y 50 would come between PLAY and
        // RULES, but the focus must pass over it.
        place(add<GuiButton>("QUIT", "MAIN"), 0, -100);
        place(add<GuiButton>("PLAY", "MAIN"), 0, 100);
        place(add<GuiButton>("RULES", "MAIN"), 0, 0);
        place(add<GuiButton>("SOUND", "MAIN"), 200, 0);
        place(add<GuiOption>("SOUND_LABEL", "MAIN"), 200, 0);
        place(add<GuiButton>("INACTIVE", "MAIN"), 0, 50)->setFlag(GuiFlags::ACTIVE, false);
        place(add<GuiButton>("BACK", "OTHER"), 0, 0);
        // Each event is stored under the id of the button that raised it, so a message's name
        // tells its source.
        for (const char* name : {"QUIT", "PLAY", "RULES", "SOUND", "BACK"})
            for (int event : {EVENT_STATE_NORMAL, EVENT_STATE_OVER, EVENT_STATE_PRESS})
                menu.addAction({find(name)->id, event, 0}, ACTION_STORE, find(name)->id, 0);
    }

    template <class T> T* add(const std::string& name, const std::string& father) {
        auto element = std::make_unique<T>();
        element->setName(name);
        return static_cast<T*>(menu.addElement(std::move(element), father));
    }
    // Hands the element back so that a flag can be set in the same statement.
    static GuiElement* place(GuiElement* element, float x, float y) {
        element->channels[TRANSLATION_X] = x;
        element->channels[TRANSLATION_Y] = y;
        return element;
    }
    GuiElement* find(const std::string& name) { return menu.findByName(name); }
    std::string focusedName() { return focus.focused() ? focus.focused()->name : "none"; }

    // The stored messages since the last call, as "NAME:event".
    std::vector<std::string> messages() {
        // Actions run only when the queued events are dispatched, so this has to come before the
        // store is read. An empty name marks the end of the store.
        menu.dispatchEvents();
        std::vector<std::string> seen;
        for (StoredMessage m = menu.popStoredMessage(); !m.name.empty();
             m = menu.popStoredMessage())
            seen.push_back(m.name + ":" + std::to_string(m.type));
        return seen;
    }

    // Declared before the focus, which is built on it: members are constructed in this order and
    // destroyed in reverse.
    MenuSystem menu;
    MenuFocus focus{menu};
};

TEST_F(MenuFocusTest, TabAndArrowsGoThroughTheButtonsOnShowInReadingOrder) {
    struct Step {
        int key;
        bool shift;
        const char* focused;
    };
    // From QUIT, TAB wraps round to PLAY, and UP from PLAY wraps back to QUIT. SOUND lies at the
    // same place as the option SOUND_LABEL, so RIGHT presses it and the focus stays; on RULES,
    // LEFT simply steps back to PLAY.
    const Step steps[] = {
        {SDLK_TAB, false, "PLAY"}, {SDLK_TAB, false, "RULES"},   {SDLK_DOWN, false, "SOUND"},
        {SDLK_TAB, false, "QUIT"}, {SDLK_TAB, false, "PLAY"},    {SDLK_UP, false, "QUIT"},
        {SDLK_TAB, true, "SOUND"}, {SDLK_RIGHT, false, "SOUND"}, // an option: a press
        {SDLK_UP, false, "RULES"}, {SDLK_LEFT, false, "PLAY"},   // not an option: a move
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(focus.keyDown(step.key, step.shift));
        EXPECT_EQ(focusedName(), step.focused);
    }
    // A key with no meaning here is reported as not handled.
    EXPECT_FALSE(focus.keyDown(SDLK_a));
}

TEST_F(MenuFocusTest, TheFocusShowsAsHoverAndEnterPressesAsAClick) {
    EXPECT_FALSE(focus.keyDown(SDLK_RETURN)) << "nothing focused yet";
    focus.keyDown(SDLK_TAB);
    EXPECT_EQ(find("PLAY")->state, STATE_OVER);
    focus.keyDown(SDLK_TAB);
    EXPECT_EQ(find("PLAY")->state, STATE_NORMAL);
    EXPECT_EQ(find("RULES")->state, STATE_OVER);
    // In these messages 3 is NORMAL, 4 is OVER and 5 is PRESS. The button that loses the focus
    // reports before the one that gains it.
    EXPECT_EQ(messages(), (std::vector<std::string>{"PLAY:4", "PLAY:3", "RULES:4"}));
    EXPECT_TRUE(focus.keyDown(SDLK_RETURN));
    EXPECT_EQ(messages(), std::vector<std::string>{"RULES:5"});
    // The press leaves the button in OVER, as it still has the focus, and adds no second OVER
    // event.
    EXPECT_EQ(find("RULES")->state, STATE_OVER);
    focus.keyDown(SDLK_DOWN);
    EXPECT_TRUE(focus.keyDown(SDLK_LEFT));
    EXPECT_EQ(messages(), (std::vector<std::string>{"RULES:3", "SOUND:4", "SOUND:5"}));
}

// The focus has to be checked against what is visible at each key. Enter must not press PLAY once
// its father is hidden, and the next TAB starts afresh in the other menu, putting PLAY back to
// NORMAL. With nothing on show, TAB leaves no focus.
TEST_F(MenuFocusTest, AnotherMenuOnShowStartsAtItsFirstButton) {
    focus.keyDown(SDLK_TAB);
    find("MAIN")->setFlag(GuiFlags::VISIBLE, false);
    find("OTHER")->setFlag(GuiFlags::VISIBLE, true);
    EXPECT_FALSE(focus.keyDown(SDLK_RETURN)) << "the focused button is gone";
    focus.keyDown(SDLK_TAB);
    EXPECT_EQ(focusedName(), "BACK");
    EXPECT_EQ(find("PLAY")->state, STATE_NORMAL);
    find("OTHER")->setFlag(GuiFlags::VISIBLE, false);
    focus.keyDown(SDLK_TAB);
    EXPECT_EQ(focusedName(), "none");
}

TEST_F(MenuFocusTest, AFieldBeingEditedKeepsTheKeys) {
    GuiElement* field = add<GuiNull>("FIELD", "MAIN");
    // It is the menu's focusedText pointer that makes the keys go unhandled, whatever the type of
    // the element, which leaves them for the field.
    menu.focusedText = field;
    EXPECT_FALSE(focus.keyDown(SDLK_TAB));
    EXPECT_FALSE(focus.keyDown(SDLK_RETURN));
    EXPECT_EQ(focusedName(), "none");
}

} // namespace
