#pragma once

#include <vector>

class GuiElement;
class GuiSystem;

// A keyboard focus over the buttons of the menus on show: Tab and the
// arrow keys move it, Enter presses the button under it, and Left or Right
// on an option (a button with a choice label at its place) moves it to the
// next choice, as a press does. The focused button shows as hovered, with
// the same events the pointer raises.
class MenuFocus {
  public:
    explicit MenuFocus(GuiSystem& gui) : gui_(gui) {}

    // An SDL key symbol; true when the key was the focus's. Keys go to a
    // text field being edited instead.
    bool keyDown(int keySymbol, bool shift = false);
    GuiElement* focused() const { return focused_; }

    // The buttons that can be pressed now, top to bottom, then left to right.
    std::vector<GuiElement*> focusable() const;
    // A button with an option's label at its place.
    bool isOption(const GuiElement& button) const;

  private:
    void move(int step);
    void focus(GuiElement* element);
    void press();

    GuiSystem& gui_;
    GuiElement* focused_ = nullptr;
};
