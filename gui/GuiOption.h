#pragma once

#include "gui/GuiStateMesh.h"

#include <string>
#include <vector>

// One text an option can show.
struct GuiChoice {
    std::u16string text;
    int textId = -1;
};

// A selector that steps through its choices; each setText adds a choice.
class GuiOption : public GuiStateMesh<3> {
  public:
    // Appends a choice; the first one becomes the shown text. Returns the
    // choice count.
    int setText(std::u16string_view newText, int newTextId) override;
    // Pointer logic, then the propagation to relatives.
    void onMouseMove(int x, int y) override;
    void onMouseUp(int x, int y, int button) override;
    void onMouseDown(int x, int y, int button) override;
    void draw() override;

    // Shows the choice of that index; nothing when there is none.
    void selectChoice(int index);
    // Index of the first choice whose text is the shown one, or -1.
    int currentChoice() const;
    // After the shown one (the first after the last); raises EVENT_CHANGOPT.
    void nextChoice();
    int choiceCount() const { return static_cast<int>(choices.size()); }

    std::vector<GuiChoice> choices;
};
