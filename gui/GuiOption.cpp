/*
 * Keeps the choices of an option and copies the chosen one into text and textId, the fields the
 * label and currentChoice rely on.
 */
#include "gui/GuiOption.h"

int GuiOption::setText(std::u16string_view newText, int newTextId) {
    GuiChoice choice;
    choice.text.assign(newText.substr(0, kTextUnits));
    choice.textId = newTextId;
    choices.push_back(choice);
    // A textId of -1 means nothing is shown yet, so later choices are stored without replacing the
    // shown one.
    if (textId == -1) {
        text = choice.text;
        textId = choice.textId;
    }
    return choiceCount();
}

void GuiOption::selectChoice(int index) {
    if (index < 0 || index >= choiceCount())
        return;
    const GuiChoice& choice = choices[static_cast<size_t>(index)];
    text = choice.text;
    textId = choice.textId;
}

int GuiOption::currentChoice() const {
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].text == text)
            return static_cast<int>(i);
    return -1;
}
