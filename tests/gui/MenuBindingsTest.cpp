/*
 * Runs small Lua menu scripts through the bindings and checks what they leave in the MenuSystem. A
 * create call makes its element current, and the set calls that follow work on that element;
 * catchEvent() sets the pattern that later loadAction() calls attach to. Tests load a script as a
 * whole and then look up the results by name with element<T>() or read the menu's lists. Those
 * that loop over a table share one menu, so they call menu.clear() before each case.
 */
#include "MenuScriptFixture.h"
#include "engine/StateSwitch.h"

#include "gui/GuiButton.h"
#include "gui/GuiCamera.h"
#include "gui/GuiGraphic.h"
#include "gui/GuiLight.h"
#include "gui/GuiNull.h"
#include "gui/GuiOption.h"
#include "gui/GuiSwitch.h"
#include "gui/GuiText.h"
#include "gui/script/MenuBindings.h"

#include <climits>

namespace {

using MenuBindingsTest = MenuScriptFixture;

// Every binding once, in an order that lets each show its effect.
const char* const kEveryBinding = R"(
loadFont("font.ttf", 22, 1, 0.5, 0.25, 0, 0, 1, 0.1, 0.2, 0.3, 2, 3, 0.9, "BOLD")
createCamera("CAMERA", 1, 1000, 0, 45)
createLight("LIGHT", 3, 0.5, 500)
createNull("MENU")
createButton("BUTTON_PLAY")
loadMesh("./data/square.3ds")
setTexture("over.png", "ID_BUTTON_OVER")
setFather("MENU")
setPosition(1, 2, 3)
setRotation(10, 20, 30)
setScale(4, 5, 6)
setColor(0.5, 0.6, 0.7, 0.8)
setTransformation("TRANSLATION_X", 9)
setFont(1)
createSwitch("SWITCH")
createOption("OPTION")
createGraphic("GRAPH")
setTexture("over.png")
createText("TXT_PLAYER1")
setNbChar(12)
setAnimation("ANIM", 1, 2000, 7)
animate("BUTTON_PLAY")
setCurve("TRANSLATION_Y", 2)
addKeyFrame(0, "TRANSLATION_Y", 0, "LINEAR")
addKeyFrame(1000, "TRANSLATION_Y", 10, "SMOOTH")
endAnim()
catchEvent("EVENT_STATE_PRESS", "BUTTON_PLAY")
loadAction("ACTION_STORE", "MENU")
loadAction("ACTION_ANIM", "ANIM", 3)
)";

TEST_F(MenuBindingsTest, EveryBindingReachesTheMenu) {
    ASSERT_TRUE(load(kEveryBinding));

    ASSERT_EQ(menu.fontCount(), 1);
    // The loadFont() numbers fall into groups: size 22, first colour (1, 0.5, 0.25), second colour
    // (0, 0, 1), shadow colour (0.1, 0.2, 0.3), shadow offset 2 and 3, alpha 0.9. The checks pick
    // components that differ within their group, so a shifted argument is noticed.
    const Font& font = *menu.font(0);
    EXPECT_EQ(font.pointSize(), 22);
    EXPECT_EQ(font.style(), 1);
    EXPECT_FLOAT_EQ(font.colour1[1], 0.5f);
    EXPECT_FLOAT_EQ(font.colour2[2], 1.0f);
    EXPECT_FLOAT_EQ(font.shadowColour[2], 0.3f);
    EXPECT_EQ(font.shadowDx, 2);
    EXPECT_EQ(font.shadowDy, 3);
    EXPECT_FLOAT_EQ(font.alpha, 0.9f);

    auto* camera = element<GuiCamera>("CAMERA");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->mode, 0);
    EXPECT_FLOAT_EQ(camera->nearPlane, 1);
    EXPECT_FLOAT_EQ(camera->farPlane, 1000);
    EXPECT_FLOAT_EQ(camera->fov, 45);
    auto* light = element<GuiLight>("LIGHT");
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->lightSlot, 3);
    EXPECT_FLOAT_EQ(light->attenuation, 0.5f);
    EXPECT_FLOAT_EQ(light->range, 500);

    auto* button = element<GuiButton>("BUTTON_PLAY");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->hasGeometry());
    EXPECT_GE(button->textures[STATE_OVER], 0);
    // -1 marks a state without a picture; only the OVER state was given one.
    EXPECT_EQ(button->textures[STATE_NORMAL], -1);
    ASSERT_NE(button->father, nullptr);
    EXPECT_EQ(button->father->name, "MENU");
    // The order is translation, rotation, scale, then colour. The first entry is 9 and not 1
    // because setTransformation() ran after setPosition() and replaced just the X translation.
    const float channels[kChannelCount] = {9, 2, 3, 10, 20, 30, 4, 5, 6, 0.5f, 0.6f, 0.7f, 0.8f};
    for (int i = 0; i < kChannelCount; ++i)
        EXPECT_FLOAT_EQ(button->channels[i], channels[i]) << i;
    EXPECT_EQ(button->fontIndex, 1);

    EXPECT_NE(element<GuiSwitch>("SWITCH"), nullptr);
    EXPECT_NE(element<GuiOption>("OPTION"), nullptr);
    auto* graphic = element<GuiGraphic>("GRAPH");
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->texture, button->textures[STATE_OVER]) << "one picture, one texture";
    EXPECT_EQ(recorded.textures.textureCount(), 1);
    auto* field = element<GuiText>("TXT_PLAYER1");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->maxCharacters, 12);

    ASSERT_EQ(menu.animations().size(), 1u);
    const Animation& animation = menu.animations()[0];
    EXPECT_EQ(animation.name, "ANIM");
    EXPECT_FLOAT_EQ(animation.duration, 2000);
    EXPECT_EQ(animation.mode, 7);
    ASSERT_EQ(animation.tracks.size(), 1u);
    EXPECT_EQ(animation.tracks[0].elementId, button->id);
    const auto& keys = animation.tracks[0].channels[TRANSLATION_Y];
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_FLOAT_EQ(keys[1].time, 1000);
    EXPECT_FLOAT_EQ(keys[1].value, 10);
    EXPECT_EQ(keys[0].interpolation, LINEAR);
    EXPECT_EQ(keys[1].interpolation, SMOOTH);

    ASSERT_EQ(menu.actions().size(), 2u);
    // One catchEvent() serves both loadAction() calls, so the two actions must carry the same
    // pattern.
    for (const GuiAction& action : menu.actions()) {
        EXPECT_EQ(action.pattern.source, button->id);
        EXPECT_EQ(action.pattern.type, EVENT_STATE_PRESS);
        if (action.type == ACTION_STORE) {
            EXPECT_EQ(action.target, button->id) << "the store names the event's source";
        } else {
            EXPECT_EQ(action.type, ACTION_ANIM);
            EXPECT_EQ(action.target, animation.id);
            EXPECT_EQ(action.param, 3);
        }
    }
}

TEST_F(MenuBindingsTest, TheTwentySixAreRegisteredInOrder) {
    // The array is sized by the constant: if that grows without a name being added here, a null
    // entry is left and the comparison fails; if it shrinks, the excess initialisers stop the
    // build.
    const char* const names[kMenuBindingCount] = {
        "createButton", "createSwitch", "createText",        "createNull",  "createLight",
        "createCamera", "createOption", "createGraphic",     "loadMesh",    "setTexture",
        "setFather",    "setAnimation", "animate",           "addKeyFrame", "endAnim",
        "catchEvent",   "loadAction",   "setTransformation", "setPosition", "setRotation",
        "setScale",     "setColor",     "loadFont",          "setFont",     "setCurve",
        "setNbChar"};
    for (int i = 0; i < kMenuBindingCount; ++i)
        EXPECT_STREQ(kMenuBindings[i].name, names[i]) << i;
}

TEST_F(MenuBindingsTest, AScriptErrorKeepsWhatWasBuiltBeforeIt) {
    testing::internal::CaptureStderr();
    // The third line fails because Lua cannot concatenate nil. A and B were made by then and stay,
    // as nothing is rolled back, and the fourth line never runs.
    EXPECT_FALSE(load("createButton('A')\ncreateNull('B')\ncreateCamera(nil .. 'x')\n"
                      "createButton('C')\n"));
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("data/menu.lub:3:"), std::string::npos) << error;
    EXPECT_NE(element<GuiButton>("A"), nullptr);
    EXPECT_NE(element<GuiNull>("B"), nullptr);
    EXPECT_EQ(element("C"), nullptr);
}

TEST_F(MenuBindingsTest, TheLastCreatedElementIsCurrent) {
    // The mesh and texture go to B, which is current until createText() makes T current; the
    // position then goes to T alone.
    ASSERT_TRUE(load("createButton('B') loadMesh('square.3ds') setTexture('over.png', "
                     "'ID_BUTTON_OVER') createText('T') setPosition(5, 6, 7)"));
    auto* button = element<GuiButton>("B");
    EXPECT_GE(button->textures[STATE_OVER], 0);
    EXPECT_FLOAT_EQ(button->channels[TRANSLATION_X], 0);
    EXPECT_FLOAT_EQ(element("T")->channels[TRANSLATION_X], 5);
}

TEST_F(MenuBindingsTest, SetTextureChoosesTheStateByClassAndAddressingFirst) {
    struct Case {
        const char* create;
        const char* texture;
        int state; // -1: no state gets the texture
        // The expected addressing is 8 when the script passes 1 as the last argument and 9 when it
        // passes 0 or nothing; the check at the end of the loop takes 8 as clamped.
        int addressing;
    };
    // A state name counts only for its own class: ID_TEXT_OVER means nothing on a button. An
    // option likewise does not take a PRESSED picture, so both rows expect -1.
    const Case cases[] = {
        {"createButton", "'ID_BUTTON_PRESS', 1", 2, 8},
        {"createButton", "'ID_BUTTON_NORMAL', 0", 0, 9},
        {"createButton", "'ID_TEXT_OVER'", -1, 9},
        {"createText", "'ID_TEXT_FOCUS'", 3, 9},
        {"createSwitch", "'ID_SWITCH_PRESSED'", 3, 9},
        {"createOption", "'ID_OPTION_OVER', 1", 1, 8},
        {"createOption", "'ID_OPTION_PRESSED'", -1, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.create) + " " + c.texture);
        menu.clear();
        // The renderer is first put into the opposite addressing, so a row cannot pass on a
        // setting left over from before; setTexture() has to make the change itself.
        recorded.renderer.setState(StateCategory::TextureCreation,
                                   c.addressing == StateSetting::ClampOn ? StateSetting::ClampOff
                                                                         : StateSetting::ClampOn);
        ASSERT_TRUE(
            load(std::string(c.create) + "('E') setTexture('over.png', " + c.texture + ")"));
        const int* textures = nullptr;
        if (auto* b = element<GuiButton>("E"))
            textures = b->textures;
        else if (auto* t = element<GuiText>("E"))
            textures = t->textures;
        else if (auto* s = element<GuiSwitch>("E"))
            textures = s->textures;
        else if (auto* o = element<GuiOption>("E"))
            textures = o->textures;
        ASSERT_NE(textures, nullptr);
        for (int state = 0; state < 3; ++state)
            EXPECT_EQ(textures[state] >= 0, state == c.state) << state;
        const int slot = recorded.textures.textureCount() - 1;
        EXPECT_EQ(recorded.textures.texture(slot)->clamp, c.addressing == 8);
    }
}

TEST_F(MenuBindingsTest, CamerasArePerspectiveOrOrthographic) {
    // The fourth argument chooses the mode and with it the meaning of what follows: after 0 comes
    // the field of view, after 1 come width and height. The fields of the other mode keep their
    // defaults, 800 for the width and 80 for the field of view.
    ASSERT_TRUE(load("createCamera('P', 1, 1000, 0, 45) createCamera('O', 2, 500, 1, 640, 480)"));
    auto* perspective = element<GuiCamera>("P");
    auto* orthographic = element<GuiCamera>("O");
    EXPECT_EQ(perspective->mode, 0);
    EXPECT_FLOAT_EQ(perspective->fov, 45);
    EXPECT_EQ(perspective->width, 800) << "untouched";
    EXPECT_EQ(orthographic->mode, 1);
    EXPECT_EQ(orthographic->width, 640);
    EXPECT_EQ(orthographic->height, 480);
    EXPECT_FLOAT_EQ(orthographic->nearPlane, 2);
    EXPECT_FLOAT_EQ(orthographic->fov, 80) << "untouched";
}

TEST_F(MenuBindingsTest, EventsAndActionsByName) {
    struct Case {
        const char* script;
        GuiEvent pattern; // of the one action registered; source -1: none
        int type, target, param;
    };
    // Elements: A (id 1), O (id 2); animation M (id 3).
    const std::string prefix = "createButton('A') createOption('O') setAnimation('M', 0, 10, 0) "
                               "endAnim() ";
    // In the third row the script names A, id 1, yet the target is 3: a store takes the caught
    // event's source, here the animation M. For ACTION_CHGSTATE the state name becomes the
    // parameter, so PRESSED gives 3 and an unknown name falls back to 0.
    const Case cases[] = {
        {"catchEvent('EVENT_BEGIN') loadAction('ACTION_VISIBLE', 'O')",
         {0, EVENT_BEGIN, 0},
         ACTION_VISIBLE,
         2,
         0},
        {"catchEvent('EVENT_RESTART') loadAction('ACTION_UNFOCUS', 'A')",
         {0, EVENT_RESTART, 0},
         ACTION_UNFOCUS,
         1,
         0},
        {"catchEvent('EVENT_ANIM_BEGIN', 'M') loadAction('ACTION_STORE', 'A')",
         {3, EVENT_ANIM_BEGIN, 0},
         ACTION_STORE,
         3,
         0},
        {"catchEvent('EVENT_ANIM_END', 'M') loadAction('ACTION_INACTIVE', 'A')",
         {3, EVENT_ANIM_END, 0},
         ACTION_INACTIVE,
         1,
         0},
        {"catchEvent('EVENT_CHANGOPT', 'O', 2) loadAction('ACTION_CHGSTATE', 'A', 'PRESSED')",
         {2, EVENT_CHANGOPT, 2},
         ACTION_CHGSTATE,
         1,
         3},
        {"catchEvent('EVENT_STATE_FOCUS', 'O') loadAction('ACTION_CHGSTATE', 'A', 'ODD')",
         {2, EVENT_STATE_FOCUS, 0},
         ACTION_CHGSTATE,
         1,
         0},
        {"catchEvent('EVENT_STATE_OVER', 'A') loadAction('ACTION_ANIM', 'M', 4)",
         {1, EVENT_STATE_OVER, 0},
         ACTION_ANIM,
         3,
         4},
        // An unknown event keeps the pattern, but its element becomes the source.
        {"catchEvent('EVENT_STATE_NORMAL', 'A') catchEvent('EVENT_ODD', 'O') "
         "loadAction('ACTION_STORE', 'A')",
         {1, EVENT_STATE_NORMAL, 0},
         ACTION_STORE,
         2,
         0},
        // A source that names nothing changes nothing.
        {"catchEvent('EVENT_STATE_PRESS', 'A') catchEvent('EVENT_STATE_OVER', 'NONE') "
         "loadAction('ACTION_STORE', 'O')",
         {1, EVENT_STATE_PRESS, 0},
         ACTION_STORE,
         1,
         0},
        {"catchEvent('EVENT_BEGIN') loadAction('ACTION_STORE', 'NONE')", {-1, 0, 0}, 0, 0, 0},
        {"catchEvent('EVENT_BEGIN') loadAction('ACTION_ANIM', 'NONE', 1)", {-1, 0, 0}, 0, 0, 0},
        {"catchEvent('EVENT_BEGIN') loadAction('ACTION_ODD', 'A')", {-1, 0, 0}, 0, 0, 0},
        {"loadAction('ACTION_VISIBLE', 'A')", {-1, -1, 0}, ACTION_VISIBLE, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The expected ids 1, 2 and 3 hold for each row only because the numbering starts again
        // every time.
        menu.clear();
        ASSERT_TRUE(load(prefix + c.script));
        // Source -1 alone does not mean that no action is expected. The last row calls
        // loadAction() without any catchEvent() and does register an action, with source and type
        // both -1, so the type has to be looked at too.
        if (c.pattern.source == -1 && c.pattern.type == 0) {
            EXPECT_TRUE(menu.actions().empty());
            continue;
        }
        ASSERT_EQ(menu.actions().size(), 1u);
        const GuiAction& action = menu.actions()[0];
        EXPECT_EQ(action.pattern.source, c.pattern.source);
        EXPECT_EQ(action.pattern.type, c.pattern.type);
        EXPECT_EQ(action.pattern.param, c.pattern.param);
        EXPECT_EQ(action.type, c.type);
        EXPECT_EQ(action.target, c.target);
        EXPECT_EQ(action.param, c.param);
    }
}

// The names a script gives font styles and element states, and what an
// unknown one means.
TEST_F(MenuBindingsTest, StyleAndStateNamesTakeTheirCodes) {
    // The style codes are separate bits, 1, 2 and 4, as SDL_ttf defines them. FOCUS and PRESSED
    // are two names for one state code, and a name that is not known counts as NORMAL in both
    // tables.
    const struct {
        const char* name;
        int code;
    } styles[] = {{"NORMAL", 0}, {"BOLD", 1}, {"ITALIC", 2}, {"UNDERLINE", 4}, {"ODD", 0}},
      states[] = {{"NORMAL", STATE_NORMAL},   {"OVER", STATE_OVER},     {"PRESS", STATE_PRESS},
                  {"PRESSED", STATE_PRESSED}, {"FOCUS", STATE_PRESSED}, {"ODD", STATE_NORMAL}};
    for (const auto& style : styles) {
        SCOPED_TRACE(style.name);
        menu.clear();
        ASSERT_TRUE(
            load(std::string("loadFont('font.ttf', 22, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, '") +
                 style.name + "')"));
        ASSERT_NE(menu.font(0), nullptr);
        EXPECT_EQ(menu.font(0)->style(), style.code);
    }
    for (const auto& state : states) {
        SCOPED_TRACE(state.name);
        menu.clear();
        ASSERT_TRUE(load(std::string("createButton('A') catchEvent('EVENT_STATE_OVER', 'A') "
                                     "loadAction('ACTION_CHGSTATE', 'A', '") +
                         state.name + "')"));
        ASSERT_EQ(menu.actions().size(), 1u);
        EXPECT_EQ(menu.actions()[0].param, state.code);
    }
}

TEST_F(MenuBindingsTest, TransformCallsNeedACurrentElementAndAKnownChannel) {
    // The calls before createNull() have no element to work on and must pass without an error, or
    // the script would stop and load() would return false. After it, TRANSLATION_W names no
    // channel and setNbChar() meets an element that is not a text field; both are ignored.
    ASSERT_TRUE(load("setPosition(1, 2, 3) setFont(2) setNbChar(3) setTexture('over.png', "
                     "'ID_BUTTON_OVER') loadMesh('square.3ds') setFather('X') "
                     "createNull('N') setTransformation('TRANSLATION_W', 5) "
                     "setTransformation('COLOR_A', 0.25) setNbChar(3)"));
    ASSERT_EQ(menu.elements().size(), 1u);
    const GuiElement& null = *element("N");
    EXPECT_FLOAT_EQ(null.channels[COLOR_A], 0.25f);
    // Every channel below COLOR_A must still have its default: 0 for the six translations and
    // rotations, 1 for the scales and colours.
    for (int i = 0; i < COLOR_A; ++i)
        EXPECT_FLOAT_EQ(null.channels[i], i >= SCALE_X ? 1 : 0) << i;
}

TEST_F(MenuBindingsTest, ArgumentsOfTheWrongTypeReadAsZeroOrEmpty) {
    ASSERT_TRUE(load("createText({}) setNbChar('many') setPosition(nil, '7', {}) "
                     "createCamera('C', 1, 10, 1, 1e300, -1e300) setNbChar(1e12)"));
    const GuiText* field = dynamic_cast<const GuiText*>(menu.findByName(""));
    ASSERT_NE(field, nullptr);
    // The text field got 'many', which reads as 0. The later setNbChar(1e12) does not reach it,
    // because the camera is current by then.
    EXPECT_EQ(field->maxCharacters, 0);
    EXPECT_FLOAT_EQ(field->channels[TRANSLATION_Y], 7) << "a numeric string is a number";
    auto* camera = element<GuiCamera>("C");
    // Sizes beyond the range of int are clamped, as converting 1e300 straight to int would be
    // undefined in C++.
    EXPECT_EQ(camera->width, INT_MAX);
    EXPECT_EQ(camera->height, INT_MIN);
}

TEST_F(MenuBindingsTest, TextsFileGivesLabelsAndChoices) {
    // The texts are in place before the script loads, since the labels are expected right after
    // it. Each line pairs an element name with a quoted text; a name no element has, like NOWHERE,
    // is passed over, and a repeated name adds a choice to the option, so the three OPT lines give
    // three choices.
    writeTexts(u"\uFEFFBUTTON_PLAY=\"Play\"\r\nNOWHERE=\"x\"\r\nOPT=\"A\"\r\nOPT=\"B\"\r\n"
               u"OPT=\"C\"\r\nFIELD=\"Bob\"\r\n");
    ASSERT_TRUE(load("loadFont('font.ttf', 20, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 'NORMAL') "
                     "createButton('BUTTON_PLAY') createOption('OPT') createText('FIELD')"));
    auto* button = element<GuiButton>("BUTTON_PLAY");
    EXPECT_EQ(button->text, u"Play");
    EXPECT_GE(button->textId, 0);
    auto* option = element<GuiOption>("OPT");
    ASSERT_EQ(option->choiceCount(), 3);
    EXPECT_EQ(option->text, u"A");
    EXPECT_EQ(option->currentChoice(), 0);
    EXPECT_NE(option->choices[1].textId, option->choices[2].textId);
    auto* field = element<GuiText>("FIELD");
    EXPECT_EQ(field->text, u"Bob");
    EXPECT_GE(field->textId, 0) << "the reserved slot";
    // Sorted again: by kind, then by text length.
    EXPECT_EQ(menu.elements().back().get(), field);
    // The option was created second but now stands first, so the order of creation must not be
    // relied on after a load.
    EXPECT_EQ(menu.elements()[0].get(), option);
}

TEST_F(MenuBindingsTest, AStoreActionNamesThePressedButton) {
    ASSERT_TRUE(load("createButton('BUTTON_PLAY') createNull('OTHER') "
                     "catchEvent('EVENT_STATE_PRESS', 'BUTTON_PLAY') "
                     "loadAction('ACTION_STORE', 'OTHER')"));
    // Works off whatever loading queued, so that the next update starts with the press.
    menu.update(0);
    menu.postEvent(element("BUTTON_PLAY")->id, EVENT_STATE_PRESS, 0);
    menu.update(0);
    const StoredMessage message = menu.popStoredMessage();
    EXPECT_EQ(message.name, "BUTTON_PLAY");
    EXPECT_EQ(message.type, EVENT_STATE_PRESS);
    EXPECT_EQ(menu.popStoredMessage().name, "");
}

TEST_F(MenuBindingsTest, ARunawayBuilderIsStoppedWithAMessage) {
    struct Case {
        const char* script;
    };
    // The rows run away in different ways: an endless loop, a single call with a huge count, and a
    // loop around a call on a large animation. Counting calls alone would not catch the second
    // kind, which needs only a few.
    const Case cases[] = {
        {"while true do createNull('N') end"},
        {"setAnimation('A', 2000000000, 1, 0)"},
        {"createNull('N') setAnimation('A', 1, 1, 0) animate('N') "
         "setCurve('COLOR_R', 2000000000)"},
        {"setAnimation('A', 100000, 1, 0) while true do endAnim() end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        menu.clear();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(load(c.script));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("menu script stopped"),
                  std::string::npos);
    }
}

} // namespace

namespace {

TEST_F(MenuBindingsTest, ScriptFilesAreFoundUnderDataOnly) {
    // A real mesh is placed outside data/, so a path that climbs out, such as data/../square.3ds,
    // leads to a file that exists. Its rejection then comes from the path and not from a missing
    // file.
    std::filesystem::copy_file("data/square.3ds", "square.3ds");
    struct Case {
        const char* path;
        bool found;
    };
    // The backslashes are escaped twice, once for C++ and once for Lua, so the binding receives
    // Data\square.3ds; the capital letter and the backslash are both accepted.
    const Case cases[] = {{"square.3ds", true},          {"./data/square.3ds", true},
                          {"Data\\\\square.3ds", true},  {"../square.3ds", false},
                          {"data/../square.3ds", false}, {"x/../../square.3ds", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        menu.clear();
        // A mesh that is not found does not stop the script: load() succeeds for each row and just
        // the geometry is missing. The captured output is thrown away to keep the test log quiet.
        testing::internal::CaptureStderr();
        ASSERT_TRUE(load(std::string("createButton('B') loadMesh('") + c.path + "')"));
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(element<GuiButton>("B")->hasGeometry(), c.found);
    }
}

} // namespace
