/*
 * Exercises the element tree that a MenuSystem owns: adding, finding, moving and removing
 * elements, and the passes that run over them. Tests build a small tree by name, change channels
 * or flags, and then run updateTransforms or send input. Channels take effect in world matrices
 * and colours only through that pass, which works from father to child. Later tests check how
 * input travels down the tree and how options and state textures are stored.
 */
#include "gui/GuiButton.h"
#include "gui/GuiCamera.h"
#include "gui/GuiGraphic.h"
#include "gui/GuiLight.h"
#include "gui/GuiNull.h"
#include "gui/GuiOption.h"
#include "gui/GuiSwitch.h"
#include "gui/GuiText.h"
#include "gui/MenuSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Name and text are set before the element is handed over, because elements are sorted by text
// length. The text is written to the field directly, without the cut and the side effects of
// setText. The gui owns the element; the returned pointer lasts until removal or clear. An empty
// father name makes it a root.
template <class Element>
Element* add(GuiSystem& gui, const char* name, std::u16string text = u"", const char* father = "") {
    auto element = std::make_unique<Element>();
    element->setName(name);
    element->text = text;
    return static_cast<Element*>(gui.addElement(std::move(element), father));
}

// The translation sits in the fourth row of the matrix.
void expectTranslation(const Matrix4& m, float x, float y, float z) {
    EXPECT_FLOAT_EQ(m.m[3][0], x);
    EXPECT_FLOAT_EQ(m.m[3][1], y);
    EXPECT_FLOAT_EQ(m.m[3][2], z);
}

TEST(GuiElementTest, ElementsAreSortedByKindThenTextLength) {
    MenuSystem gui;
    // Added out of order on purpose. Among the buttons the 2 letters of "Ok" come before the 15 of
    // "Nouvelle partie", although the longer one was added first.
    add<GuiText>(gui, "TXT_NAME");
    add<GuiButton>(gui, "BUT_LONG", u"Nouvelle partie");
    add<GuiLight>(gui, "LIGHT");
    add<GuiButton>(gui, "BUT_SHORT", u"Ok");
    add<GuiNull>(gui, "NULL");
    add<GuiCamera>(gui, "CAMERA");
    std::vector<std::string> order;
    for (const auto& element : gui.elements())
        order.push_back(element->name);
    EXPECT_EQ(order, (std::vector<std::string>{"CAMERA", "LIGHT", "NULL", "BUT_SHORT", "BUT_LONG",
                                               "TXT_NAME"}));
}

TEST(GuiElementTest, IdsLookupsAndClear) {
    MenuSystem gui;
    GuiButton* play = add<GuiButton>(gui, "BUTTON_PLAY");
    GuiNull* frame = add<GuiNull>(gui, "MENU_MAIN");
    // Ids start at 1 and follow the order of adding, not the sorted order, where the null element
    // precedes the button. Zero stays free to mean no element.
    EXPECT_EQ(play->id, 1);
    EXPECT_EQ(frame->id, 2);
    EXPECT_EQ(gui.findByName("BUTTON_PLAY"), play);
    EXPECT_EQ(gui.findById(2), frame);
    EXPECT_EQ(gui.findByName("BUTTON_PLA"), nullptr) << "names match exactly";
    EXPECT_EQ(gui.findByName(""), nullptr);
    EXPECT_EQ(gui.findById(0), nullptr);
    EXPECT_EQ(gui.findById(3), nullptr);
    EXPECT_EQ(gui.findById(-7), nullptr);

    // Destroys the elements, so play and frame must not be used from here on. The name and id
    // lookups have to be emptied along with them.
    gui.clear();
    EXPECT_EQ(gui.findByName("BUTTON_PLAY"), nullptr) << "nothing dangles after clear";
    EXPECT_EQ(gui.findById(1), nullptr);
    EXPECT_EQ(add<GuiNull>(gui, "AGAIN")->id, 1) << "ids start again";
}

TEST(GuiElementTest, NamesAndTextsAreCutToTheirFields) {
    GuiButton button;
    button.setName(std::string(100, 'N'));
    // A name keeps 63 characters, a text 64 UTF-16 units. Longer input is cut without an error,
    // and the text id is stored unchanged.
    EXPECT_EQ(button.name.size(), 63u);
    EXPECT_EQ(button.setText(std::u16string(100, u'é'), 4), 1);
    EXPECT_EQ(button.text.size(), 64u);
    EXPECT_EQ(button.textId, 4);
}

TEST(GuiElementTest, AChildTakesItsFathersFrameAndColour) {
    MenuSystem gui;
    GuiNull* father = add<GuiNull>(gui, "MENU");
    GuiButton* child = add<GuiButton>(gui, "BUT", u"", "MENU");
    GuiGraphic* sibling = add<GuiGraphic>(gui, "GRA", u"", "MENU");
    GuiNull* grandchild = add<GuiNull>(gui, "INNER", u"", "BUT");
    father->channels[TRANSLATION_X] = 10;
    father->channels[SCALE_X] = father->channels[SCALE_Y] = father->channels[SCALE_Z] = 2;
    father->channels[COLOR_R] = 0.5f;
    father->channels[COLOR_A] = 0.8f;
    child->channels[TRANSLATION_X] = 1;
    child->channels[TRANSLATION_Y] = 3;
    child->channels[COLOR_R] = 0.5f;
    child->channels[COLOR_G] = 0.25f;
    sibling->channels[TRANSLATION_Z] = -1;

    // The channels set above have no effect on world or colour before this pass. The father's
    // scale also applies to a child's offset: x is 1 * 2 + 10 = 12, y is 3 * 2 = 6, and the
    // sibling's z is -1 * 2 = -2.
    gui.updateTransforms();
    EXPECT_EQ(child->father, father);
    expectTranslation(child->world, 12, 6, 0);
    expectTranslation(sibling->world, 10, 0, -2); // the second child is updated too
    // Each component is the father's times the child's own: red 0.5 * 0.5, green 1 * 0.25, blue
    // untouched, alpha 0.8 * 1.
    const float expected[4] = {0.25f, 0.25f, 1, 0.8f};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(child->colour[i], expected[i]) << i;
    EXPECT_FLOAT_EQ(grandchild->colour[0], 0.25f) << "the product goes down the tree";
    EXPECT_FLOAT_EQ(grandchild->colour[1], 0.25f);
    expectTranslation(grandchild->world, 12, 6, 0);
    // The colour goes into entry 1 of the material colours, and its alpha into a separate field.
    EXPECT_FLOAT_EQ(child->materialColours[1][0], 0.25f) << "the mesh follows the colour";
    EXPECT_FLOAT_EQ(child->materialColours[1][1], 0.25f);
    EXPECT_FLOAT_EQ(child->materialColours[1][2], 1);
    EXPECT_FLOAT_EQ(child->alpha, 0.8f);
    EXPECT_FLOAT_EQ(child->materialColours[0][0], 0.4f) << "the other material colours stay";
}

TEST(GuiElementTest, OwnScaleAndRotationComeBeforeTheTranslation) {
    MenuSystem gui;
    GuiNull* element = add<GuiNull>(gui, "N");
    element->channels[SCALE_X] = 3;
    element->channels[ROTATION_Z] = 90;
    element->channels[TRANSLATION_X] = 5;
    gui.updateTransforms();
    // The point goes from x 1 to 3 by the scale, onto the y axis by the turn, and then 5 along x.
    // Moving first would have scaled and turned the 5 as well. Taking the absolute y leaves the
    // direction of the turn open.
    const Vector3 p = transformPoint({1, 0, 0}, element->world);
    EXPECT_NEAR(p.x, 5, 1e-4);
    EXPECT_NEAR(std::abs(p.y), 3, 1e-4) << "scaled, turned a quarter, then moved";
}

TEST(GuiElementTest, ACameraNeitherMovesNorTintsItsChildren) {
    MenuSystem gui;
    GuiCamera* camera = add<GuiCamera>(gui, "CAMERA");
    GuiNull* child = add<GuiNull>(gui, "CHILD", u"", "CAMERA");
    camera->channels[TRANSLATION_X] = 100;
    camera->channels[COLOR_G] = 0;
    child->channels[TRANSLATION_X] = 1;
    // The camera receives its own world matrix, but its child is computed as if it had no father:
    // x stays 1 rather than 101, and green stays 1 rather than 0.
    gui.updateTransforms();
    expectTranslation(camera->world, 100, 0, 0);
    expectTranslation(child->world, 1, 0, 0);
    EXPECT_FLOAT_EQ(child->colour[1], 1);
    EXPECT_EQ(camera->worldMatrix(), nullptr);
}

TEST(GuiElementTest, FathersAreSetByIdAndNeverFormALoop) {
    MenuSystem gui;
    GuiNull* a = add<GuiNull>(gui, "A");
    GuiNull* b = add<GuiNull>(gui, "B");
    GuiNull* c = add<GuiNull>(gui, "C");
    gui.setFather(b->id, a->id);
    gui.setFather(c->id, b->id);
    // With c under b and b under a, this would make a its own ancestor, so the call leaves the
    // tree as it was. Making an element its own father is refused in the same way.
    gui.setFather(a->id, c->id);
    gui.setFather(a->id, a->id);
    EXPECT_EQ(a->father, nullptr) << "an ancestor cannot become a child";
    gui.setFather(c->id, 99);
    EXPECT_EQ(c->father, b) << "an unknown father changes nothing";

    // Moving a child leaves its old father's chain intact.
    GuiNull* d = add<GuiNull>(gui, "D", u"", "B");
    gui.setFather(c->id, a->id);
    EXPECT_EQ(b->firstChild, d);
    EXPECT_EQ(d->nextSibling, nullptr);
    // C is appended after B in the chain of A. The transform below confirms the new link, as C now
    // takes its x from A.
    EXPECT_EQ(a->firstChild, b);
    EXPECT_EQ(b->nextSibling, c);
    a->channels[TRANSLATION_X] = 1;
    gui.updateTransforms();
    expectTranslation(c->world, 1, 0, 0);
}

// A moved element takes its own children along, under its new father or
// at the end of its own father's chain.
TEST(GuiElementTest, AMovedElementKeepsItsChildren) {
    // Giving an element the father it already has is a real case too: it leaves its place and
    // rejoins the chain at the end.
    for (const char* to : {"NEW", "OLD"}) {
        SCOPED_TRACE(to);
        MenuSystem gui;
        GuiNull* oldFather = add<GuiNull>(gui, "OLD");
        GuiNull* newFather = add<GuiNull>(gui, "NEW");
        GuiNull* moved = add<GuiNull>(gui, "MOVED", u"", "OLD");
        GuiNull* first = add<GuiNull>(gui, "FIRST", u"", "MOVED");
        GuiNull* second = add<GuiNull>(gui, "SECOND", u"", "MOVED");
        GuiNull* grandChild = add<GuiNull>(gui, "GRANDCHILD", u"", "SECOND");
        GuiNull* sibling = add<GuiNull>(gui, "SIBLING", u"", "OLD");
        GuiNull* father = static_cast<GuiNull*>(gui.findByName(to));
        gui.setFather(moved->id, father->id);

        EXPECT_EQ(moved->father, father);
        EXPECT_EQ(moved->nextSibling, nullptr) << "appended at the end";
        EXPECT_EQ(oldFather->firstChild, sibling);
        // With OLD as the target, the sibling moves to the front and the moved element follows it;
        // with NEW, the sibling is left alone.
        EXPECT_EQ(sibling->nextSibling, father == oldFather ? moved : nullptr);
        EXPECT_EQ(newFather->firstChild, father == newFather ? moved : nullptr);
        EXPECT_EQ(moved->firstChild, first);
        EXPECT_EQ(first->father, moved);
        EXPECT_EQ(first->nextSibling, second);
        EXPECT_EQ(second->father, moved);
        EXPECT_EQ(second->firstChild, grandChild);
        EXPECT_EQ(grandChild->father, second);

        // Each of the three ancestors moves along a different axis, so the 5, 2, 1 of the
        // grandchild shows that each contributed exactly once.
        father->channels[TRANSLATION_X] = 5;
        moved->channels[TRANSLATION_Y] = 2;
        second->channels[TRANSLATION_Z] = 1;
        gui.updateTransforms();
        expectTranslation(grandChild->world, 5, 2, 1);
    }
}

TEST(GuiElementTest, ARemovedFatherTakesItsChildrenOutOfThePass) {
    MenuSystem gui;
    GuiNull* father = add<GuiNull>(gui, "MENU");
    add<GuiButton>(gui, "BUT", u"", "MENU");
    add<GuiNull>(gui, "INNER", u"", "BUT");
    GuiNull* kept = add<GuiNull>(gui, "KEPT");
    // The focused text lies inside the branch about to go. Its pointer must be cleared with the
    // removal, or it would refer to a destroyed element.
    gui.focusedText = add<GuiText>(gui, "TXT", u"", "MENU");
    // Takes the whole branch down to the grandchild, four elements in total, so only KEPT remains.
    // The father pointer is dead afterwards.
    gui.removeElement(father->id);
    EXPECT_EQ(gui.elements().size(), 1u);
    EXPECT_EQ(gui.findByName("BUT"), nullptr);
    EXPECT_EQ(gui.findByName("INNER"), nullptr);
    EXPECT_EQ(gui.focusedText, nullptr);
    kept->channels[TRANSLATION_Y] = 2;
    // Running the pass after the removal shows that the links left in the tree lead only to
    // elements that still exist.
    gui.updateTransforms();
    expectTranslation(kept->world, 0, 2, 0);
}

// Records the pointer and key calls that reach it.
struct Probe : GuiNull {
    void onMouseMove(int x, int y) override {
        calls.push_back(name);
        GuiNull::onMouseMove(x, y);
    }
    void onMouseUp(int x, int y, int button) override {
        calls.push_back(name);
        GuiNull::onMouseUp(x, y, button);
    }
    void onMouseDown(int x, int y, int button) override {
        calls.push_back(name);
        GuiNull::onMouseDown(x, y, button);
    }
    void onKeyUp(int code) override {
        calls.push_back(name);
        GuiNull::onKeyUp(code);
    }
    void onKeyDown(int code) override {
        calls.push_back(name);
        GuiNull::onKeyDown(code);
    }
    // Shared by the probes so that one list records the order across the whole tree. It outlives a
    // test and has to be cleared before each input.
    static std::vector<std::string> calls;
};
std::vector<std::string> Probe::calls;

TEST(GuiElementTest, InputReachesSiblingsAndOnlyTheChildrenOfVisibleActiveElements) {
    MenuSystem gui;
    add<Probe>(gui, "ROOT");
    add<Probe>(gui, "HIDDEN", u"", "ROOT");
    add<Probe>(gui, "UNDER_HIDDEN", u"", "HIDDEN");
    add<Probe>(gui, "IDLE", u"", "ROOT");
    add<Probe>(gui, "UNDER_IDLE", u"", "IDLE");
    add<Probe>(gui, "SHOWN", u"", "ROOT");
    add<Probe>(gui, "UNDER_SHOWN", u"", "SHOWN");
    // HIDDEN and IDLE still receive the input themselves, and their siblings after them too. Only
    // the step down to their own children is blocked.
    gui.findByName("HIDDEN")->setFlag(GuiFlags::VISIBLE, false);
    gui.findByName("IDLE")->setFlag(GuiFlags::ACTIVE, false);
    const std::function<void()> inputs[] = {
        [&] { gui.mouseMove(1, 2); }, [&] { gui.mouseUp(1, 2, 0); },
        [&] { gui.mouseDown(1, 2, 0); }, [&] { gui.keyUp('a'); }, [&] { gui.keyDown('a'); }};
    // The five kinds of input must follow the same path, so one expected list serves for each.
    for (size_t i = 0; i < std::size(inputs); ++i) {
        Probe::calls.clear();
        inputs[i]();
        EXPECT_EQ(Probe::calls,
                  (std::vector<std::string>{"ROOT", "HIDDEN", "IDLE", "SHOWN", "UNDER_SHOWN"}))
            << "input " << i;
    }
    // Visibility and activity are asked up through the ancestors, each flag on its own. A hidden
    // father makes its child invisible but leaves it active.
    EXPECT_FALSE(gui.findByName("UNDER_HIDDEN")->isVisible());
    EXPECT_TRUE(gui.findByName("UNDER_HIDDEN")->isActive());
    EXPECT_FALSE(gui.findByName("UNDER_IDLE")->isActive());
}

TEST(GuiOptionTest, EachTextIsAChoiceAndTheFirstIsShown) {
    GuiOption option;
    // setText adds a choice here instead of replacing the text, and returns the number of choices
    // so far. The text shown remains the first one.
    EXPECT_EQ(option.setText(u"Facile", 7), 1);
    EXPECT_EQ(option.setText(u"Moyen", 8), 2);
    EXPECT_EQ(option.setText(u"Difficile", 9), 3);
    EXPECT_EQ(option.text, u"Facile");
    EXPECT_EQ(option.textId, 7);
    EXPECT_EQ(option.currentChoice(), 0);

    // Choices count from 0, so 2 is the third; its text and text id are taken over together.
    option.selectChoice(2);
    EXPECT_EQ(option.text, u"Difficile");
    EXPECT_EQ(option.textId, 9);
    EXPECT_EQ(option.currentChoice(), 2);
    option.selectChoice(3);
    option.selectChoice(-1);
    EXPECT_EQ(option.currentChoice(), 2) << "no such choice: nothing changes";

    // The current choice is found by comparing the shown text with the choices. A text set from
    // outside matches none of them, hence -1.
    option.text = u"Expert";
    EXPECT_EQ(option.currentChoice(), -1);
}

TEST(GuiElementTest, StateTexturesGoToTheirStates) {
    GuiButton button;
    // The button keeps one texture per state, and a state not set stays at -1. The graphic below
    // has a single texture field, which takes the one given for STATE_PRESS.
    button.setStateTexture(5, STATE_OVER);
    button.setStateTexture(6, STATE_PRESSED);
    EXPECT_EQ(button.textures[STATE_OVER], 5);
    EXPECT_EQ(button.textures[STATE_NORMAL], -1);
    GuiSwitch toggle;
    toggle.setStateTexture(6, STATE_PRESSED);
    EXPECT_EQ(toggle.textures[STATE_PRESSED], 6);
    GuiGraphic graphic;
    graphic.setStateTexture(8, STATE_PRESS);
    EXPECT_EQ(graphic.texture, 8);
}

} // namespace
