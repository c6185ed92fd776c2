/*
 * Keeps the tree that menu elements form through firstChild, nextSibling and father, and gives the
 * default behaviour that element classes override. The input handlers and updateRelatives go to
 * the next sibling and then to the first child, so a call on a first child travels along its whole
 * chain. composeWorld takes the father's matrix and colour as they stand, so a father must be
 * updated before its children.
 */
#include "gui/GuiElement.h"

#include <cstring>

GuiElement::GuiElement(int kind_) : kind(kind_) {}

GuiElement::~GuiElement() {
    // Relatives hold raw pointers to this element, so the links have to go before its memory does.
    detach();
}

void GuiElement::setState(uint8_t newState) {
    state = newState;
}

int GuiElement::setText(std::u16string_view newText, int newTextId) {
    text.assign(newText.substr(0, kTextUnits));
    textId = newTextId;
    return 1;
}

void GuiElement::update() {}

void GuiElement::onMouseMove(int x, int y) {
    // The sibling comes before the visibility check, so a hidden element stops the event for its
    // own children but not for the rest of the chain.
    if (nextSibling)
        nextSibling->onMouseMove(x, y);
    if (firstChild && isVisible() && isActive())
        firstChild->onMouseMove(x, y);
}

void GuiElement::onMouseUp(int x, int y, int button) {
    if (nextSibling)
        nextSibling->onMouseUp(x, y, button);
    if (firstChild && isVisible() && isActive())
        firstChild->onMouseUp(x, y, button);
}

void GuiElement::onMouseDown(int x, int y, int button) {
    if (nextSibling)
        nextSibling->onMouseDown(x, y, button);
    if (firstChild && isVisible() && isActive())
        firstChild->onMouseDown(x, y, button);
}

void GuiElement::onKeyUp(int code) {
    if (nextSibling)
        nextSibling->onKeyUp(code);
    if (firstChild && isVisible() && isActive())
        firstChild->onKeyUp(code);
}

void GuiElement::onKeyDown(int code) {
    if (nextSibling)
        nextSibling->onKeyDown(code);
    if (firstChild && isVisible() && isActive())
        firstChild->onKeyDown(code);
}

bool GuiElement::hitTest(int, int) {
    return false;
}

void GuiElement::draw() {}

const Matrix4* GuiElement::worldMatrix() const {
    return nullptr;
}

int GuiElement::maxChars() const {
    return 0;
}

void GuiElement::setStateTexture(int, int) {}

void GuiElement::setName(std::string_view newName) {
    name.assign(newName.substr(0, kNameBytes - 1));
}

void GuiElement::setFlag(uint8_t flag, bool on) {
    if (on)
        flags |= flag;
    else
        flags &= static_cast<uint8_t>(~flag);
}

bool GuiElement::isVisible() const {
    for (const GuiElement* e = this; e; e = e->father)
        if (!e->hasFlag(GuiFlags::VISIBLE))
            return false;
    return true;
}

bool GuiElement::isActive() const {
    for (const GuiElement* e = this; e; e = e->father)
        if (!e->hasFlag(GuiFlags::ACTIVE))
            return false;
    return true;
}

void GuiElement::appendChild(GuiElement& child) {
    if (&child == this)
        return;
    // A loop in the tree would make every pass over it endless.
    for (const GuiElement* e = this; e; e = e->father)
        if (e == &child)
            return;
    // Unlinking first clears the child's nextSibling, so it ends the new chain; appending a child
    // that is already here moves it to the end.
    child.leaveFather();
    GuiElement** link = &firstChild;
    while (*link)
        link = &(*link)->nextSibling;
    *link = &child;
    child.father = this;
}

void GuiElement::leaveFather() {
    if (!father)
        return;
    GuiElement** link = &father->firstChild;
    while (*link && *link != this)
        link = &(*link)->nextSibling;
    if (*link)
        *link = nextSibling;
    father = nullptr;
    nextSibling = nullptr;
}

void GuiElement::detach() {
    leaveFather();
    for (GuiElement* child = firstChild; child;) {
        // Read before the link is cleared, or the walk would stop after one child.
        GuiElement* next = child->nextSibling;
        child->father = nullptr;
        child->nextSibling = nullptr;
        child = next;
    }
    firstChild = nullptr;
}

Matrix4 GuiElement::composeWorld() {
    Matrix4 m;
    m.scale(channels[SCALE_X], channels[SCALE_Y], channels[SCALE_Z]);
    m.rotateEuler(channels[ROTATION_X], channels[ROTATION_Y], channels[ROTATION_Z]);
    m.translate(channels[TRANSLATION_X], channels[TRANSLATION_Y], channels[TRANSLATION_Z]);
    // Starting again from the channels keeps the father's factor from piling up frame after frame.
    // The copy needs the four colour channels to lie in a row from COLOR_R.
    std::memcpy(colour, &channels[COLOR_R], sizeof colour);
    if (father) {
        // A father without a frame passes on neither matrix nor colour, and no older ancestor is
        // asked. With a frame, an alpha of 0.5 under a father's 0.5 gives 0.25.
        if (const Matrix4* frame = father->worldMatrix()) {
            m = m * *frame;
            for (int i = 0; i < 4; ++i)
                colour[i] *= father->colour[i];
        }
    }
    return m;
}

void GuiElement::updateRelatives() {
    if (nextSibling)
        nextSibling->update();
    if (firstChild)
        firstChild->update();
}
