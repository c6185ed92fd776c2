/*
 * Holds a menu's fonts and renderer, puts element texts into font slots and hands input to the
 * elements. A font is known by its index, so the order of the addFont calls decides which font an
 * element's fontIndex means. Texts reach their font through setElementText, where the value of
 * textId selects a new slot, a reserved one or the slot already held.
 */
#include "gui/MenuSystem.h"

#include "gui/TextEngine.h"

MenuSystem::~MenuSystem() {
    MenuSystem::clear();
}

void MenuSystem::setRenderer(Renderer& renderer) {
    renderer_ = &renderer;
    postEvent(0, EVENT_BEGIN, 0);
}

int MenuSystem::addFont(const std::string& path, int size, const float colour1[3],
                        const float colour2[3], const float shadowColour[3], int shadowDx,
                        int shadowDy, float alpha, int style) {
    initTextEngine();
    auto font = std::make_unique<Font>();
    // setRenderer does not go back over fonts already added, so a font is attached here only if
    // the renderer was set before.
    if (renderer_)
        font->attach(*renderer_);
    font->open(path, size);
    font->setStyle(style);
    for (int i = 0; i < 3; ++i) {
        font->colour1[i] = colour1[i];
        font->colour2[i] = colour2[i];
        font->shadowColour[i] = shadowColour[i];
    }
    font->shadowDx = shadowDx;
    font->shadowDy = shadowDy;
    font->alpha = alpha;
    fonts_.push_back(std::move(font));
    return static_cast<int>(fonts_.size()) - 1;
}

Font* MenuSystem::font(int index) {
    if (index < 0 || static_cast<size_t>(index) >= fonts_.size())
        return nullptr;
    return fonts_[static_cast<size_t>(index)].get();
}

GuiElement* MenuSystem::addElement(std::unique_ptr<GuiElement> element,
                                   std::string_view fatherName) {
    GuiElement* added = GuiSystem::addElement(std::move(element), fatherName);
    if (!added->text.empty() && added->kind == KIND_OBJECT) {
        const std::u16string text = added->text;
        int id = added->textId;
        setElementText(text, id, added->fontIndex, added->maxChars());
        added->setText(text, id);
    }
    return added;
}

void MenuSystem::setElementText(std::u16string_view text, int& textId, int fontIndex,
                                int maxChars) {
    Font* target = font(fontIndex);
    // An unknown font leaves textId as it was, so a slot still to be reserved can be reserved by a
    // later call.
    if (!target)
        return;
    if (textId == kNoText) {
        textId = target->addTextUnicode(text, kNoText);
        return;
    }
    // A slot that could not be reserved is not made later at another size:
    // a wider text would then be written over its neighbours.
    if (textId == kReserveText) {
        textId = target->reserveSlot(maxChars);
        if (textId < 0)
            textId = kNoSlot;
    } else if (textId >= 0) {
        target->releasePages(textId);
    }
    if (textId < 0)
        return;
    // The cut keeps the text within the size reserved. A negative maxChars becomes 0 first,
    // because as a size_t it would turn into a huge length and cut nothing.
    textId = target->addTextUnicode(
        text.substr(0, static_cast<size_t>(maxChars > 0 ? maxChars : 0)), textId);
    target->uploadPages(textId);
}

void MenuSystem::update(float dt) {
    dispatchEvents();
    animateAll(dt);
}

void MenuSystem::mouseMove(int x, int y) {
    // Only elements without a father are called: the handlers pass the event on to relatives, so
    // calling a child here as well would give it the event twice.
    for (const auto& element : elements())
        if (!element->father)
            element->onMouseMove(x, y);
}

void MenuSystem::mouseUp(int x, int y, int button) {
    for (const auto& element : elements())
        if (!element->father)
            element->onMouseUp(x, y, button);
}

void MenuSystem::mouseDown(int x, int y, int button) {
    for (const auto& element : elements())
        if (!element->father)
            element->onMouseDown(x, y, button);
}

void MenuSystem::keyUp(int code) {
    for (const auto& element : elements())
        if (!element->father)
            element->onKeyUp(code);
}

void MenuSystem::keyDown(int code) {
    for (const auto& element : elements())
        if (!element->father)
            element->onKeyDown(code);
}

void MenuSystem::clear() {
    // The fonts are destroyed while the text engine still runs.
    fonts_.clear();
    quitTextEngine();
    pagesUploaded = false;
    GuiSystem::clear();
}
