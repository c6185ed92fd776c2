/*
 * Wraps the changes the game makes to menu elements in functions that check the pointer or the
 * element's type first, so callers can pass on a lookup result untested.
 */
#include "game/MenuElements.h"

#include "gui/GuiOption.h"
#include "gui/MenuSystem.h"

void setVisible(GuiElement* element, bool on) {
    if (element)
        element->setFlag(GuiFlags::VISIBLE, on);
}

void setActive(GuiElement* element, bool on) {
    if (element)
        element->setFlag(GuiFlags::ACTIVE, on);
}

void setShownAndActive(GuiElement* element, bool on) {
    setVisible(element, on);
    setActive(element, on);
}

void showMenu(MenuSystem& menu, GuiElement* element) {
    if (!element)
        return;
    // The hover is cleared before the menu becomes visible, so it does not appear with a stale
    // one.
    menu.clearHover(*element);
    setVisible(element, true);
}

void selectChoice(GuiElement* element, int index) {
    // The cast gives null for a missing element as well as for one of another type, so one test
    // covers both.
    if (auto* option = dynamic_cast<GuiOption*>(element))
        option->selectChoice(index);
}

int currentChoice(const GuiElement* element) {
    auto* option = dynamic_cast<const GuiOption*>(element);
    return option ? option->currentChoice() : -1;
}

void showText(MenuSystem& menu, GuiElement* element, std::u16string_view text) {
    if (!element)
        return;
    int textId = element->textId;
    menu.setElementText(text, textId, element->fontIndex, element->maxChars());
    element->setText(text, textId);
}

std::u16string toText(int value) {
    std::string digits = std::to_string(value);
    // The digits and the minus sign are ASCII, so each char widens to the same UTF-16 unit.
    return std::u16string(digits.begin(), digits.end());
}
