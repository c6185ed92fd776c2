/*
 * Owns the menu's elements and finds them by name or id. elements_ holds the ownership and is
 * sorted again at each addition, while byId_ holds plain pointers indexed by id, so both must
 * change together when an element comes or goes. Father links are set apart from ownership, and
 * updateTransforms follows them down from the roots.
 */
#include "gui/GuiSystem.h"

#include <algorithm>

GuiSystem::GuiSystem() = default;

GuiSystem::~GuiSystem() {
    GuiSystem::clear();
}

void GuiSystem::clear() {
    focusedText = nullptr;
    editBackup.clear();
    // Unlink first, so that no element is left pointing at a deleted one.
    for (auto& element : elements_)
        element->detach();
    elements_.clear();
    byId_.clear();
    animations_.clear();
    players_.clear();
    actions_.clear();
    events_.clear();
    messages_.clear();
    idCounter_ = 0;
}

GuiElement* GuiSystem::addElement(std::unique_ptr<GuiElement> element,
                                  std::string_view fatherName) {
    GuiElement* added = element.get();
    // Ids start at 1 and are not reused until clear. Picking looks for its camera under id 1, so
    // the camera has to be the first element added.
    added->id = ++idCounter_;
    added->system_ = this;
    if (!fatherName.empty())
        if (GuiElement* father = findByName(fatherName))
            father->appendChild(*added);
    // Slot 0 stays unused: the first element, id 1, makes the table two entries long.
    if (byId_.size() <= static_cast<size_t>(added->id))
        byId_.resize(static_cast<size_t>(added->id) + 1, nullptr);
    byId_[static_cast<size_t>(added->id)] = added;
    elements_.push_back(std::move(element));
    sortElements();
    return added;
}

GuiElement* GuiSystem::findByName(std::string_view name) const {
    for (const auto& element : elements_)
        if (element->name == name)
            return element.get();
    return nullptr;
}

GuiElement* GuiSystem::findById(int id) const {
    if (id <= 0 || static_cast<size_t>(id) >= byId_.size())
        return nullptr;
    return byId_[static_cast<size_t>(id)];
}

void GuiSystem::setFather(int childId, int fatherId) {
    GuiElement* child = findById(childId);
    GuiElement* father = findById(fatherId);
    if (child && father)
        father->appendChild(*child);
}

void GuiSystem::sortElements() {
    // Sorting moves the owning pointers and not the elements, so the addresses in byId_ and the
    // tree stay valid. Elements equal in kind and text length may end up in either order.
    std::sort(elements_.begin(), elements_.end(), [](const auto& a, const auto& b) {
        if (a->kind != b->kind)
            return a->kind < b->kind;
        return a->text.size() < b->text.size();
    });
}

void GuiSystem::removeElement(int id) {
    GuiElement* element = findById(id);
    if (!element)
        return;
    // The recursive call unlinks the child it removes, which is what ends this loop; it needs each
    // child to be registered under its id.
    while (element->firstChild)
        removeElement(element->firstChild->id);
    // The id table and the focus are cleared while the element still exists; the erase below
    // deletes it.
    unregister(*element);
    element->detach();
    elements_.erase(std::find_if(elements_.begin(), elements_.end(),
                                 [element](const auto& owned) { return owned.get() == element; }));
}

void GuiSystem::unregister(GuiElement& element) {
    byId_[static_cast<size_t>(element.id)] = nullptr;
    if (focusedText == &element)
        focusedText = nullptr;
}

void GuiSystem::updateTransforms() {
    // Only roots are started here, since their update reaches the children; starting a child as
    // well would compute it twice.
    for (const auto& element : elements_)
        if (!element->father)
            element->update();
}
