/*
 * Drives a MenuSystem with events and checks which actions run, in what order and with what
 * effect. A test adds elements, binds event patterns to actions through on(), queues events with
 * postEvent() or a state change, and lets update(0) work through the queue. Results are read from
 * flags and states, from the animation players, or from the messages ACTION_STORE leaves for
 * drain(). Elements and animations must be added before on() is called, because patterns and
 * targets hold their ids.
 */
#include "gui/GuiButton.h"
#include "gui/GuiLight.h"
#include "gui/GuiNull.h"
#include "gui/GuiOption.h"
#include "gui/GuiSwitch.h"
#include "gui/GuiText.h"
#include "gui/MenuSystem.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct GuiEventsTest : ::testing::Test {
    // The menu owns the element, so the returned pointer is only good while gui keeps it. The
    // static_cast relies on addElement() handing back the very object it was given.
    template <class Element> Element* add(const char* name) {
        auto element = std::make_unique<Element>();
        element->setName(name);
        return static_cast<Element*>(gui.addElement(std::move(element), ""));
    }
    // The two trailing numbers go to different places: param travels with the action, such as a
    // new state or an animation group, while eventParam is part of the pattern an event has to
    // match. Source 0 is used for events that belong to no element, like EVENT_BEGIN.
    void on(int source, int type, int action, int target, int param = 0, int eventParam = 0) {
        gui.addAction({source, type, eventParam}, action, target, param);
    }
    // Empties the message store as it reads, so a second call returns just what was stored since.
    // A message with an empty name marks the end, which is why elements whose messages are counted
    // need a name.
    std::vector<StoredMessage> drain() {
        std::vector<StoredMessage> messages;
        for (StoredMessage m = gui.popStoredMessage(); !m.name.empty(); m = gui.popStoredMessage())
            messages.push_back(m);
        return messages;
    }

    MenuSystem gui;
};

TEST_F(GuiEventsTest, TwoActionsOnOneEventBothRun) {
    GuiButton* a = add<GuiButton>("A");
    GuiButton* b = add<GuiButton>("B");
    on(0, EVENT_BEGIN, ACTION_INVISIBLE, a->id);
    on(0, EVENT_BEGIN, ACTION_INACTIVE, b->id);
    gui.postEvent(0, EVENT_BEGIN, 0);
    gui.update(0);
    EXPECT_FALSE(a->hasFlag(GuiFlags::VISIBLE));
    EXPECT_FALSE(b->hasFlag(GuiFlags::ACTIVE));
    EXPECT_EQ(gui.queuedEvents(), 0u);
}

TEST_F(GuiEventsTest, FlagActionsSetAndClearTheirBit) {
    struct Case {
        int action;
        uint8_t flag;
        bool on;
    } cases[] = {
        {ACTION_VISIBLE, GuiFlags::VISIBLE, true},   {ACTION_INVISIBLE, GuiFlags::VISIBLE, false},
        {ACTION_ACTIVE, GuiFlags::ACTIVE, true},     {ACTION_INACTIVE, GuiFlags::ACTIVE, false},
        {ACTION_MOVEABLE, GuiFlags::MOVEABLE, true}, {ACTION_UNMOVEABLE, GuiFlags::MOVEABLE, false},
        {ACTION_FOCUS, GuiFlags::FOCUS, true},       {ACTION_UNFOCUS, GuiFlags::FOCUS, false}};
    GuiText* field = add<GuiText>("TXT");
    int eventParam = 0;
    for (const Case& c : cases) {
        // Starting from the opposite value exposes stray changes to other bits: for a flag of 4,
        // setting must turn 0 into 4 and clearing must turn 0xFF into 0xFB.
        field->flags = c.on ? 0 : 0xFF;
        // Actions pile up in the menu over the loop, so each case gets its own event parameter, 1
        // to 8. Posting 3 runs the third action alone; with a shared parameter the earlier actions
        // would run again and spoil the flags.
        on(0, EVENT_RESTART, c.action, field->id, 0, ++eventParam);
        gui.postEvent(0, EVENT_RESTART, eventParam);
        gui.update(0);
        EXPECT_EQ(field->flags, c.on ? c.flag : static_cast<uint8_t>(0xFF & ~c.flag))
            << "action " << c.action;
    }
    EXPECT_EQ(field->state, STATE_NORMAL) << "ACTION_FOCUS sets the flag only";
    EXPECT_EQ(gui.focusedText, nullptr);
    EXPECT_EQ(gui.queuedEvents(), 0u);
}

// A hidden menu shown again comes back without the highlight its buttons
// had when it was left; the normal state's event lets the script swap the
// labels back. A menu already shown keeps the pointer's hover.
TEST_F(GuiEventsTest, ShowingAHiddenMenuClearsTheHoverOfItsButtons) {
    GuiElement* menu = add<GuiNull>("MENU_MAIN");
    auto inside = std::make_unique<GuiButton>();
    inside->setName("BUT_PLAY");
    GuiElement* play = gui.addElement(std::move(inside), "MENU_MAIN");
    GuiButton* outside = add<GuiButton>("BUT_ELSEWHERE");
    on(play->id, EVENT_STATE_NORMAL, ACTION_STORE, play->id);
    on(0, EVENT_BEGIN, ACTION_VISIBLE, menu->id);
    for (bool hidden : {false, true}) {
        menu->setFlag(GuiFlags::VISIBLE, !hidden);
        // Writing the field directly, instead of calling setState(), puts both buttons under the
        // hover without queueing an event that drain() would count.
        play->state = outside->state = STATE_OVER;
        gui.postEvent(0, EVENT_BEGIN, 0);
        gui.update(0);
        EXPECT_EQ(play->state, hidden ? STATE_NORMAL : STATE_OVER) << hidden;
        EXPECT_EQ(drain().size(), hidden ? 1u : 0u) << hidden;
        EXPECT_EQ(outside->state, STATE_OVER);
    }
}

TEST_F(GuiEventsTest, StateChangesChainWithinOneUpdate) {
    GuiSwitch* toggle = add<GuiSwitch>("SUB_SOUND");
    GuiButton* button = add<GuiButton>("BUT_OK");
    toggle->state = STATE_PRESSED;
    // The chain is EVENT_BEGIN, toggle to NORMAL, its event, button to PRESS, its event, stored
    // message. It completes in one update() only because events raised by actions are handled in
    // the same run.
    on(0, EVENT_BEGIN, ACTION_CHGSTATE, toggle->id, STATE_NORMAL);
    on(toggle->id, EVENT_STATE_NORMAL, ACTION_CHGSTATE, button->id, STATE_PRESS);
    on(button->id, EVENT_STATE_PRESS, ACTION_STORE, button->id);
    gui.postEvent(0, EVENT_BEGIN, 0);
    gui.update(0);
    EXPECT_EQ(toggle->state, STATE_NORMAL);
    EXPECT_EQ(button->state, STATE_PRESS);
    const auto messages = drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].type, EVENT_STATE_PRESS);
    EXPECT_EQ(messages[0].name, "BUT_OK");
}

TEST_F(GuiEventsTest, StatePressedRaisesAnEventOnObjectsAndFocusesTextFields) {
    GuiButton* button = add<GuiButton>("BUT");
    GuiText* field = add<GuiText>("TXT");
    GuiLight* light = add<GuiLight>("LIGHT");
    // Each element listens for both event types, so an event of the wrong type would show up as an
    // extra or mismatched message.
    for (GuiElement* e : {static_cast<GuiElement*>(button), static_cast<GuiElement*>(field),
                          static_cast<GuiElement*>(light)})
        for (int type : {EVENT_STATE_PRESSED, EVENT_STATE_FOCUS})
            on(e->id, type, ACTION_STORE, e->id);
    on(0, EVENT_BEGIN, ACTION_CHGSTATE, button->id, STATE_PRESSED);
    on(0, EVENT_BEGIN, ACTION_CHGSTATE, field->id, STATE_FOCUS);
    on(0, EVENT_BEGIN, ACTION_CHGSTATE, light->id, STATE_PRESSED);
    on(0, EVENT_BEGIN, ACTION_CHGSTATE, 999, STATE_PRESS);
    gui.postEvent(0, EVENT_BEGIN, 0);
    gui.update(0);
    auto messages = drain();
    std::sort(messages.begin(), messages.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    ASSERT_EQ(messages.size(), 2u) << "the light raises nothing";
    EXPECT_EQ(messages[0].name, "BUT");
    EXPECT_EQ(messages[0].type, EVENT_STATE_PRESSED);
    EXPECT_EQ(messages[1].name, "TXT");
    EXPECT_EQ(messages[1].type, EVENT_STATE_FOCUS);
    EXPECT_EQ(gui.focusedText, field);
    EXPECT_TRUE(field->hasFlag(GuiFlags::FOCUS));
    EXPECT_EQ(light->state, STATE_PRESSED);
}

TEST_F(GuiEventsTest, AFieldTakingTheFocusReleasesTheOtherOne) {
    GuiText* first = add<GuiText>("TXT_A");
    GuiText* second = add<GuiText>("TXT_B");
    first->text = u"Anne";
    second->text = u"Bob";
    on(first->id, EVENT_STATE_NORMAL, ACTION_STORE, first->id);
    on(second->id, EVENT_STATE_FOCUS, ACTION_STORE, second->id);
    // No action waits for the first field's own FOCUS event, so of the events these two calls
    // raise only its release and the second field's focus leave messages. The release comes first.
    first->setState(STATE_FOCUS);
    second->setState(STATE_FOCUS);
    EXPECT_EQ(gui.focusedText, second);
    EXPECT_EQ(gui.editBackup, u"Bob");
    gui.update(0);
    const auto messages = drain();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].name, "TXT_A");
    EXPECT_EQ(messages[0].type, EVENT_STATE_NORMAL);
    EXPECT_EQ(messages[1].name, "TXT_B");
    second->setState(STATE_OVER);
    EXPECT_EQ(second->state, STATE_OVER) << "other states are only stored";
}

TEST_F(GuiEventsTest, StoredMessagesNameTheTargetAndKeepTheEventAndParam) {
    GuiOption* option = add<GuiOption>("OPT_LEVEL");
    Animation spin;
    spin.name = "ANIM_SPIN";
    spin.duration = 100;
    const int spinId = gui.addAnimation(spin);
    on(option->id, EVENT_CHANGOPT, ACTION_STORE, option->id, 0, 2);
    on(spinId, EVENT_ANIM_BEGIN, ACTION_STORE, spinId, 4);
    on(0, EVENT_BEGIN, ACTION_ANIM, spinId, 0);
    on(0, EVENT_BEGIN, ACTION_STORE, 12345);
    // The action waits for parameter 2, so this event with parameter 1 matches nothing and only
    // the next one stores a message.
    gui.postEvent(option->id, EVENT_CHANGOPT, 1);
    gui.postEvent(option->id, EVENT_CHANGOPT, 2);
    gui.postEvent(0, EVENT_BEGIN, 0);
    gui.update(0);
    const auto messages = drain();
    ASSERT_EQ(messages.size(), 2u) << "param 1 waits for nothing; target 12345 is nothing";
    EXPECT_EQ(messages[0].name, "OPT_LEVEL");
    EXPECT_EQ(messages[0].type, EVENT_CHANGOPT);
    // The message carries the action's parameter, which is 0 here, and not the 2 that came with
    // the event.
    EXPECT_EQ(messages[0].param, 0);
    EXPECT_EQ(messages[1].name, "ANIM_SPIN");
    EXPECT_EQ(messages[1].type, EVENT_ANIM_BEGIN);
    EXPECT_EQ(messages[1].param, 4);
    EXPECT_EQ(gui.players().size(), 1u);
}

// An animation action starts its animation in the action's group: the
// second start joins the group's player instead of making one.
TEST_F(GuiEventsTest, AnAnimationActionPlaysInItsGroup) {
    GuiButton* play = add<GuiButton>("BUTTON_PLAY");
    Animation spin;
    spin.name = "ANIM_SPIN";
    spin.duration = 100;
    const int spinId = gui.addAnimation(spin);
    on(play->id, EVENT_STATE_PRESS, ACTION_ANIM, spinId, 5);
    gui.postEvent(play->id, EVENT_STATE_PRESS, 0);
    gui.postEvent(play->id, EVENT_STATE_PRESS, 0);
    gui.update(0);
    ASSERT_EQ(gui.players().size(), 1u);
    EXPECT_EQ(gui.players()[0].group, 5);
    EXPECT_EQ(gui.players()[0].queue.size(), 2u);
}

TEST_F(GuiEventsTest, StoredMessagesComeOutOldestFirstThenEmpty) {
    GuiButton* play = add<GuiButton>("BUTTON_PLAY");
    GuiButton* quit = add<GuiButton>("BUTTON_QUIT");
    on(play->id, EVENT_STATE_PRESS, ACTION_STORE, play->id);
    on(quit->id, EVENT_STATE_PRESS, ACTION_STORE, quit->id);
    // QUIT is posted first though its action was registered second, so the order checked below can
    // only come from the events.
    gui.postEvent(quit->id, EVENT_STATE_PRESS, 0);
    gui.postEvent(play->id, EVENT_STATE_PRESS, 0);
    gui.update(0);
    EXPECT_EQ(gui.popStoredMessage().name, "BUTTON_QUIT");
    EXPECT_EQ(gui.popStoredMessage().name, "BUTTON_PLAY");
    // An empty store answers with this blank message instead of failing; drain() depends on its
    // empty name to stop.
    const StoredMessage none = gui.popStoredMessage();
    EXPECT_EQ(none.type, -1);
    EXPECT_EQ(none.param, 0);
    EXPECT_EQ(none.name, "");
}

TEST_F(GuiEventsTest, ActionsOfOtherSourcesDoNotRun) {
    GuiButton* a = add<GuiButton>("A");
    GuiButton* b = add<GuiButton>("B");
    GuiButton* c = add<GuiButton>("C");
    // Registered out of source order: the list is kept sorted.
    on(c->id, EVENT_STATE_OVER, ACTION_STORE, c->id);
    on(a->id, EVENT_STATE_OVER, ACTION_STORE, a->id);
    on(b->id, EVENT_STATE_OVER, ACTION_STORE, b->id);
    // Same source but another event type: if it ran, the extra message would be named A.
    on(b->id, EVENT_STATE_NORMAL, ACTION_STORE, a->id);
    gui.postEvent(b->id, EVENT_STATE_OVER, 0);
    gui.update(0);
    const auto messages = drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].name, "B");
}

TEST_F(GuiEventsTest, ActionsThatRaiseEachOtherStopAtTheBound) {
    GuiButton* a = add<GuiButton>("A");
    GuiButton* b = add<GuiButton>("B");
    on(a->id, EVENT_STATE_NORMAL, ACTION_CHGSTATE, b->id, STATE_NORMAL);
    on(b->id, EVENT_STATE_NORMAL, ACTION_CHGSTATE, a->id, STATE_NORMAL);
    on(b->id, EVENT_STATE_NORMAL, ACTION_STORE, b->id);
    // The two elements keep setting each other to NORMAL, so events alternate A, B, A, B. Cut off
    // at 10000, half of them are B's, which gives the 5000 stored messages.
    gui.postEvent(a->id, EVENT_STATE_NORMAL, 0);
    testing::internal::CaptureStderr();
    gui.update(0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("stopped after 10000 events"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
    EXPECT_EQ(gui.queuedEvents(), 0u);
    EXPECT_EQ(gui.storedMessages(), 5000u) << "every other event was B's";

    // The next update starts afresh.
    drain();
    // No action waits for B's OVER event, so silence here shows that neither the loop nor its
    // event count survived.
    gui.postEvent(b->id, EVENT_STATE_OVER, 0);
    testing::internal::CaptureStderr();
    gui.update(0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace
