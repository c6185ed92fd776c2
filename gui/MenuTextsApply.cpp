#include "gui/MenuSystem.h"

std::vector<MenuTextRecord> MenuSystem::applyTexts(const MenuTexts& texts) {
    std::vector<MenuTextRecord> unmatched;
    for (const MenuTextRecord& record : texts.records) {
        GuiElement* element = findByName(record.name);
        if (!element) {
            unmatched.push_back(record);
            continue;
        }
        // A second text for the same element (an option's next choice) gets
        // a slot of its own.
        int textId = element->textId >= 0 ? kNoText : element->textId;
        setElementText(record.text, textId, element->fontIndex, element->maxChars());
        element->setText(record.text, textId);
    }
    return unmatched;
}
