/*
 * Plays mouse and key input into a scripted menu and checks which elements are hit, the states
 * they go through and the events they raise. build() loads a camera and the elements under test,
 * attaches a storing action to the events of the watched names and runs one frame. Tests then call
 * the menu's input methods, and events() flushes the queue and empties the store, so each call
 * lists only what is new. Hit tests depend on the camera as last drawn, so a moved camera needs
 * another draw before it counts.
 */
#include "MenuScriptFixture.h"

#include "gui/GuiButton.h"
#include "gui/GuiCamera.h"
#include "gui/GuiOption.h"
#include "gui/GuiSwitch.h"
#include "gui/GuiText.h"

#include <utility>
#include <vector>

namespace {

// The 1024 x 768 screen's centre lies on the square model at the origin,
// seen from 200 units along z; the corner lies off it.
constexpr int kOverX = 512, kOverY = 384;
constexpr int kOffX = 0, kOffY = 0;

struct MenuInputTest : MenuScriptFixture {
    // Camera first (id 1), then the elements; every state event of the
    // watched ones and their option changes are stored, so that events()
    // lists them in order.
    void build(const std::string& elements, std::vector<std::string> watched,
               const char* camera = "0, 45") {
        // The camera string ends the createCamera call: "0, 45" is a perspective with a 45 degree
        // angle, "1, 1024, 768" an orthographic view of that size.
        std::string script = "loadFont('font.ttf', 20, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, "
                             "'NORMAL') createCamera('CAMERA', 1, 1000, " +
                             std::string(camera) + ") setPosition(0, 0, 200) " + elements;
        // Appended after the elements, so the names exist when the script reaches the catches.
        // Choice changes are caught per index, 0 to 2, enough for an option with three choices.
        for (const std::string& name : watched) {
            for (const char* event : {"NORMAL", "OVER", "PRESS", "PRESSED", "FOCUS"})
                script += " catchEvent('EVENT_STATE_" + std::string(event) + "', '" + name +
                          "') loadAction('ACTION_STORE', '" + name + "')";
            for (int choice = 0; choice < 3; ++choice)
                script += " catchEvent('EVENT_CHANGOPT', '" + name + "', " +
                          std::to_string(choice) + ") loadAction('ACTION_STORE', '" + name + "')";
        }
        // A failed ASSERT leaves only build(), not the test that called it.
        ASSERT_TRUE(load(script));
        menu.update(0);
        menu.draw();
    }

    // {event type, name} of every event stored since the last call.
    std::vector<std::pair<int, std::string>> events() {
        // Updating with no time passed runs the queued events, whose actions fill the store that
        // is read next.
        menu.update(0);
        std::vector<std::pair<int, std::string>> all;
        for (StoredMessage m = menu.popStoredMessage(); !m.name.empty();
             m = menu.popStoredMessage())
            all.emplace_back(m.type, m.name);
        return all;
    }

    // The move comes first, so that the element is already OVER when the button goes down; a press
    // alone isn't what a real pointer sends.
    void click(int x, int y) {
        menu.mouseMove(x, y);
        menu.mouseDown(x, y, 0);
        menu.mouseUp(x, y, 0);
    }

    void type(const std::u16string& keys) {
        for (char16_t key : keys)
            menu.keyDown(key);
    }
};

using Events = std::vector<std::pair<int, std::string>>;

TEST_F(MenuInputTest, HitsThroughPerspectiveAndOrthographicCameras) {
    struct Case {
        const char* camera;
        int x;
        bool hit;
    };
    // Perspective: 18 pixels right of the centre is 2.9 units at the model;
    // 88 pixels is 14 units, past its edge at 10. Orthographic: a pixel is a unit.
    const Case cases[] = {{"0, 45", 530, true},        {"0, 45", 600, false},
                          {"1, 1024, 768", 505, true}, {"1, 1024, 768", 530, false},
                          {"0, 45", kOverX, true},     {"1, 1024, 768", kOverX, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.camera) + " x " + std::to_string(c.x));
        menu.clear();
        build("createButton('B') loadMesh('square.3ds')", {}, c.camera);
        EXPECT_EQ(element("B")->hitTest(c.x, kOverY), c.hit);
    }
}

// Scaled by 2, the square reaches 20 units to each side. The centre of the screen looks at x = 15
// in the first case, still on it, and at x = 25 in the second, past the edge. The pixel is the
// same throughout, so an answer remembered by pointer position alone would be wrong.
TEST_F(MenuInputTest, APointerAtTheSamePlaceMissesOnceTheCameraMoved) {
    build("createButton('B') loadMesh('square.3ds') setScale(2, 2, 2)", {});
    EXPECT_TRUE(element("B")->hitTest(kOverX, kOverY));
    element("CAMERA")->channels[TRANSLATION_X] = 15;
    menu.draw();
    EXPECT_TRUE(element("B")->hitTest(kOverX, kOverY)) << "scaled to 40 units wide";
    element("CAMERA")->channels[TRANSLATION_X] = 25;
    menu.draw();
    EXPECT_FALSE(element("B")->hitTest(kOverX, kOverY));
}

// The square turned 45 degrees under a father scaled (2, 1, 1) is a
// diamond 56.6 units wide and 28.3 high: sheared, its matrix's longest row
// (1.58) understates how far it reaches (2.0 along x). Orthographic: a
// pixel is a unit.
TEST_F(MenuInputTest, AShearedChildIsHitToItsEnds) {
    build("createNull('N') setScale(2, 1, 1) createButton('B') loadMesh('square.3ds') "
          "setFather('N') setRotation(0, 0, 45)",
          {}, "1, 1024, 768");
    struct Case {
        int dx, dy;
        bool hit;
    };
    // A point is inside while |dx| / 28.3 + |dy| / 14.1 is at most 1: (14, 6) gives 0.92 and hits,
    // (14, 8) gives 1.06 and misses. A bound taken from the longest row would reach only 14.1 *
    // 1.58 = 22.4 units and lose the hits at 25 and 27.
    const Case cases[] = {{0, 0, true},   {20, 0, true},  {25, 0, true},   {27, 0, true},
                          {-27, 0, true}, {30, 0, false}, {-30, 0, false}, {0, 12, true},
                          {0, -12, true}, {0, 16, false}, {14, 6, true},   {14, 8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
        EXPECT_EQ(element("B")->hitTest(kOverX + c.dx, kOverY + c.dy), c.hit);
    }
}

TEST_F(MenuInputTest, NothingIsHitWithoutACameraOfIdOne) {
    // Loaded directly, since build() puts the camera first. Here the button takes id 1 and the
    // camera comes second, so picking finds no camera under the id it expects, even though the
    // scene is drawn.
    ASSERT_TRUE(load("createButton('B') loadMesh('square.3ds') createCamera('C', 1, 1000, 0, 45) "
                     "setPosition(0, 0, 200) createButton('E')"));
    menu.update(0);
    menu.draw();
    EXPECT_FALSE(element("B")->hitTest(kOverX, kOverY));
}

TEST_F(MenuInputTest, AModelOutOfViewOrWithoutGeometryIsNotHit) {
    // A model file that can't be found doesn't make the load fail; the element exists, but has
    // nothing to hit.
    build("createButton('B') loadMesh('square.3ds') setPosition(50, 0, 0) "
          "createButton('E') loadMesh('missing.3ds')",
          {});
    EXPECT_FALSE(element("B")->hitTest(kOverX, kOverY));
    EXPECT_FALSE(element("E")->hitTest(kOverX, kOverY));
    // 50 units at about 0.162 units a pixel are 309 pixels, the middle of the moved square.
    EXPECT_TRUE(element("B")->hitTest(kOverX + 309, kOverY)) << "moved with its matrix";
}

// Releasing over the button raises PRESS and then puts it back to OVER, as the pointer is still
// there; only leaving brings NORMAL.
TEST_F(MenuInputTest, AButtonClickRaisesPressThenOver) {
    build("createButton('B') loadMesh('square.3ds')", {"B"});
    click(kOverX, kOverY);
    EXPECT_EQ(events(),
              (Events{{EVENT_STATE_OVER, "B"}, {EVENT_STATE_PRESS, "B"}, {EVENT_STATE_OVER, "B"}}));
    EXPECT_EQ(element("B")->state, STATE_OVER);
    menu.mouseMove(kOffX, kOffY);
    EXPECT_EQ(events(), (Events{{EVENT_STATE_NORMAL, "B"}}));
}

TEST_F(MenuInputTest, DraggingOutOfAPressedButtonRaisesNoPress) {
    build("createButton('B') loadMesh('square.3ds')", {"B"});
    menu.mouseMove(kOverX, kOverY);
    menu.mouseDown(kOverX, kOverY, 0);
    // The state changes as soon as the mouse goes down, but the event waits for a release over the
    // button. Leaving first cancels it, so PRESS is missing from the list below.
    EXPECT_EQ(element("B")->state, STATE_PRESS);
    menu.mouseMove(kOffX, kOffY);
    menu.mouseUp(kOffX, kOffY, 0);
    EXPECT_EQ(events(), (Events{{EVENT_STATE_OVER, "B"}, {EVENT_STATE_NORMAL, "B"}}));
    EXPECT_EQ(element("B")->state, STATE_NORMAL);
}

TEST_F(MenuInputTest, OnlyTheLeftButtonPressesAndOnlyActiveElementsReact) {
    build("createButton('B') loadMesh('square.3ds')", {"B"});
    menu.mouseMove(kOverX, kOverY);
    menu.mouseDown(kOverX, kOverY, 2);
    EXPECT_EQ(element("B")->state, STATE_OVER);
    // Deactivated while hovered, the button ignores both the press and the pointer leaving, and so
    // stays frozen in OVER.
    element("B")->setFlag(GuiFlags::ACTIVE, false);
    menu.mouseDown(kOverX, kOverY, 0);
    menu.mouseMove(kOffX, kOffY);
    EXPECT_EQ(element("B")->state, STATE_OVER);
}

TEST_F(MenuInputTest, ASwitchRaisesPressThenPressedAndStaysPressed) {
    build("createSwitch('S') loadMesh('square.3ds')", {"S"});
    menu.mouseMove(kOverX, kOverY);
    menu.mouseMove(kOffX, kOffY);
    EXPECT_EQ(events(), (Events{{EVENT_STATE_OVER, "S"}, {EVENT_STATE_NORMAL, "S"}}))
        << "a hovered switch left goes back to NORMAL";
    EXPECT_EQ(element("S")->state, STATE_NORMAL);
    click(kOverX, kOverY);
    EXPECT_EQ(
        events(),
        (Events{{EVENT_STATE_OVER, "S"}, {EVENT_STATE_PRESS, "S"}, {EVENT_STATE_PRESSED, "S"}}));
    EXPECT_EQ(element("S")->state, STATE_PRESSED);
    // Once PRESSED, the switch no longer follows the pointer: neither leaving nor coming back
    // raises an event, and a second click gives PRESS and PRESSED again without an OVER before
    // them.
    menu.mouseMove(kOffX, kOffY);
    click(kOverX, kOverY);
    EXPECT_EQ(events(), (Events{{EVENT_STATE_PRESS, "S"}, {EVENT_STATE_PRESSED, "S"}}));
    // Dragged out while pressed, it becomes PRESSED at once.
    menu.mouseDown(kOverX, kOverY, 0);
    // No release is needed here, and no PRESS is raised, since that belongs to a release over the
    // switch.
    menu.mouseMove(kOffX, kOffY);
    EXPECT_EQ(events(), (Events{{EVENT_STATE_PRESSED, "S"}}));
}

TEST_F(MenuInputTest, AnOptionWrapsToItsFirstChoice) {
    build("createOption('O') loadMesh('square.3ds')", {"O"});
    auto* option = element<GuiOption>("O");
    // Each choice pairs a text with its text id; a click must move both together.
    option->choices = {{u"A", 10}, {u"B", 11}, {u"C", 12}};
    // Choosing directly raises no event, so the single EVENT_CHANGOPT expected below comes from
    // the click.
    option->selectChoice(2);
    click(kOverX, kOverY);
    EXPECT_EQ(option->text, u"A");
    EXPECT_EQ(option->textId, 10);
    const Events expected{{EVENT_STATE_OVER, "O"},
                          {EVENT_STATE_PRESS, "O"},
                          {EVENT_CHANGOPT, "O"},
                          {EVENT_STATE_OVER, "O"}};
    EXPECT_EQ(events(), expected);
    click(kOverX, kOverY);
    EXPECT_EQ(option->text, u"B");
}

// Each change is caught only under the index of the choice it moved to;
// the catch stores into the element named after that index.
TEST_F(MenuInputTest, ChoiceChangesCarryTheNewIndex) {
    build("createOption('O') createNull('CHOICE0') createNull('CHOICE1') createNull('CHOICE2')",
          {});
    auto* option = element<GuiOption>("O");
    option->choices = {{u"A", 10}, {u"B", 11}, {u"C", 12}};
    // The action is keyed by element, event and choice index, so a change reported with the wrong
    // index would store the wrong name or nothing.
    for (int index = 0; index < 3; ++index)
        menu.addAction({option->id, EVENT_CHANGOPT, index}, ACTION_STORE,
                       element(("CHOICE" + std::to_string(index)).c_str())->id, 0);
    for (int expected : {2, 0, 1}) {
        // Starts one choice before the expected one: for 2 it selects (2 + 2) % 3 = 1, for 0 it
        // selects 2, which also covers the wrap.
        option->selectChoice((expected + 2) % 3);
        ASSERT_EQ(menu.queuedEvents(), 0u);
        option->nextChoice();
        menu.update(0);
        const StoredMessage message = menu.popStoredMessage();
        EXPECT_EQ(message.type, EVENT_CHANGOPT);
        EXPECT_EQ(message.name, "CHOICE" + std::to_string(expected));
        EXPECT_EQ(message.param, 0) << "a store keeps its own param";
        EXPECT_EQ(menu.popStoredMessage().name, "");
        EXPECT_EQ(option->currentChoice(), expected);
    }
    // The current choice is found through the text id. 99 belongs to none of them, so there is no
    // next one and no event.
    option->textId = 99;
    option->nextChoice();
    EXPECT_EQ(menu.queuedEvents(), 0u) << "no choice shown, none to follow";
}

TEST_F(MenuInputTest, ATextFieldTakesTheFocusOnAClickAndTypesUpToItsLimit) {
    // The reserved slot for the typed text needs the font that build() loads.
    build("createText('T') loadMesh('square.3ds')", {"T"});
    auto* field = element<GuiText>("T");
    click(kOverX, kOverY);
    EXPECT_EQ(
        events(),
        (Events{{EVENT_STATE_OVER, "T"}, {EVENT_STATE_PRESS, "T"}, {EVENT_STATE_FOCUS, "T"}}));
    EXPECT_EQ(menu.focusedText, field);
    EXPECT_TRUE(field->hasFlag(GuiFlags::FOCUS));
    type(u"abcdefghijkl");
    EXPECT_EQ(field->text, u"abcdefghi") << "a field of 10 characters takes 9";
    // 8 is backspace. Key 0 stands for a key press that carries no character and must leave the
    // text alone.
    menu.keyDown(8);
    menu.keyDown(0);
    EXPECT_EQ(field->text, u"abcdefgh") << "backspace removes one; a key without a character none";
    EXPECT_GE(field->textId, 0) << "rendered into its reserved slot";
}

// A press on the field that holds the focus changes nothing: Escape still
// brings back the text it had when it took the focus.
TEST_F(MenuInputTest, AFocusedFieldPressedAgainKeepsTheTextEscapeRestores) {
    build("createText('T') loadMesh('square.3ds')", {"T"});
    auto* field = element<GuiText>("T");
    field->text = u"Bob";
    click(kOverX, kOverY);
    ASSERT_EQ(menu.focusedText, field);
    type(u"xy");
    // Drops the events of the first click, so that the check below sees the second one alone.
    events();
    click(kOverX, kOverY);
    EXPECT_EQ(events(), Events{});
    EXPECT_EQ(field->state, STATE_FOCUS);
    // 27 is Escape. If the second press had taken a new backup, it would hold "Bobxy" and the
    // typing could no longer be undone.
    menu.keyDown(27);
    EXPECT_EQ(field->text, u"Bob");
}

TEST_F(MenuInputTest, EnterAcceptsAndEscapeRestores) {
    struct Case {
        int key;
        std::u16string text;
    };
    // 13 is Enter, 27 Escape. Both end the edit in the same way, with the focus released and one
    // NORMAL event; they differ only in the text that remains.
    for (const Case& c : {Case{13, u"Bobxy"}, Case{27, u"Bob"}}) {
        SCOPED_TRACE(c.key);
        menu.clear();
        build("createText('T')", {"T"});
        auto* field = element<GuiText>("T");
        field->text = u"Bob";
        // Setting the state gives the focus without a click, so the field needs no model to be
        // hit.
        field->setState(STATE_FOCUS);
        events();
        type(u"xy");
        menu.keyDown(c.key);
        EXPECT_EQ(field->text, c.text);
        EXPECT_EQ(field->state, STATE_NORMAL);
        EXPECT_FALSE(field->hasFlag(GuiFlags::FOCUS));
        EXPECT_EQ(menu.focusedText, nullptr);
        EXPECT_EQ(events(), (Events{{EVENT_STATE_NORMAL, "T"}}));
        type(u"z");
        EXPECT_EQ(field->text, c.text) << "no focus, no typing";
        // Taking the focus again must back up the text as it is now, so that a later Escape
        // returns to "Bobxy" after an accepted edit and not to an older text.
        field->setState(STATE_FOCUS);
        EXPECT_EQ(menu.editBackup, c.text);
    }
}

TEST_F(MenuInputTest, APressElsewhereCancelsTheEditOfTheFocusedFieldOnly) {
    // At x = 200 field A lies some 1236 pixels right of the centre, beyond the screen's edge, so
    // the pointer at the centre finds only B.
    build("createText('A') loadMesh('square.3ds') setPosition(200, 0, 0) "
          "createText('B') loadMesh('square.3ds')",
          {"A", "B"});
    auto* a = element<GuiText>("A");
    auto* b = element<GuiText>("B");
    a->text = u"Ann";
    b->text = u"Ben";
    a->setState(STATE_FOCUS);
    type(u"ie");
    menu.mouseMove(kOverX, kOverY); // over B
    ASSERT_EQ(b->state, STATE_OVER);
    events();
    // B returns to NORMAL on the move, before the press cancels A, which gives the order of the
    // events below. A's backup "Ann" must go back to A and not to B.
    menu.mouseMove(kOffX, kOffY);
    menu.mouseDown(kOffX, kOffY, 0);
    EXPECT_EQ(a->text, u"Ann");
    EXPECT_EQ(a->state, STATE_NORMAL);
    EXPECT_FALSE(a->hasFlag(GuiFlags::FOCUS));
    EXPECT_EQ(menu.focusedText, nullptr);
    EXPECT_EQ(b->text, u"Ben");
    EXPECT_EQ(events(), (Events{{EVENT_STATE_NORMAL, "B"}, {EVENT_STATE_NORMAL, "A"}}));
}

TEST_F(MenuInputTest, AHoveredFieldPressedAwayKeepsItsTextWhileAnotherHasTheFocus) {
    build("createText('A') setPosition(200, 0, 0) createText('B') loadMesh('square.3ds')",
          {"A", "B"});
    auto* a = element<GuiText>("A");
    auto* b = element<GuiText>("B");
    a->text = u"Ann";
    b->text = u"Ben";
    a->setState(STATE_FOCUS);
    menu.mouseMove(kOverX, kOverY);
    // Called on B itself, because a mouseMove off it would first return it to NORMAL. B is thus
    // still OVER when the press misses it. The menu keeps one backup, now "Ann" for A: B must
    // neither copy it nor take the focus away.
    b->onMouseDown(kOffX, kOffY, 0);
    EXPECT_EQ(b->text, u"Ben");
    EXPECT_EQ(b->state, STATE_NORMAL);
    EXPECT_EQ(menu.focusedText, a);
}

TEST_F(MenuInputTest, AChildOfAnInvisibleFatherIsNotHit) {
    build("createNull('F') createButton('B') loadMesh('square.3ds') setFather('F')", {});
    element("F")->setFlag(GuiFlags::VISIBLE, false);
    menu.mouseMove(kOverX, kOverY);
    EXPECT_EQ(element("B")->state, STATE_NORMAL);
    element("F")->setFlag(GuiFlags::VISIBLE, true);
    // The pointer hasn't moved, yet the same coordinates must be tested again, since visibility
    // has changed in between.
    menu.mouseMove(kOverX, kOverY);
    EXPECT_EQ(element("B")->state, STATE_OVER);
}

} // namespace
