#pragma once

#include <string>
#include <string_view>

class GuiElement;
class MenuSystem;

// What the game does to the elements the menu script made. Every call
// accepts a missing element (nullptr) and then does nothing, so the game
// runs with any script, or with none at all.

// VISIBLE, ACTIVE, or both.
void setVisible(GuiElement* element, bool on);
void setActive(GuiElement* element, bool on);
void setShownAndActive(GuiElement* element, bool on);
// Shows a menu with none of its buttons left hovered.
void showMenu(MenuSystem& menu, GuiElement* element);

// Applied only to option elements with a choice of that index.
void selectChoice(GuiElement* element, int index);
// The option's current choice; -1 for anything else.
int currentChoice(const GuiElement* element);

// Renders the text into the element's text slot with its font and shows it.
void showText(MenuSystem& menu, GuiElement* element, std::u16string_view text);
std::u16string toText(int value);
