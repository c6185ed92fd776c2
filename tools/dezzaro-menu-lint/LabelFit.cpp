#include "LabelFit.h"

#include "engine/scene/GuiModelCache.h"
#include "gui/Font.h"
#include "gui/GuiMesh.h"
#include "gui/GuiOption.h"
#include "gui/GuiText.h"
#include "gui/MenuSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Room kept free on each side: a label touching its box's edge reads as cut.
constexpr float kPadding = 10;
// Apart by less than this, a label and a model lie at the same place.
constexpr float kSamePlace = 1;

float scaleX(const GuiElement& element) {
    const Matrix4* world = element.worldMatrix();
    return world ? std::hypot(world->m[0][0], world->m[0][1], world->m[0][2]) : 1;
}

bool samePlace(const GuiElement& a, const GuiElement& b) {
    const Matrix4* wa = a.worldMatrix();
    const Matrix4* wb = b.worldMatrix();
    return wa && wb && std::fabs(wa->m[3][0] - wb->m[3][0]) < kSamePlace &&
           std::fabs(wa->m[3][1] - wb->m[3][1]) < kSamePlace;
}

// The width of an element's model in the menu's space; 0 without one.
float modelWidth(const GuiElement& element) {
    const auto* mesh = dynamic_cast<const GuiMesh*>(&element);
    if (!mesh || !mesh->hasGeometry() || mesh->model()->mesh.vertexCount == 0)
        return 0;
    const MeshData& data = mesh->model()->mesh;
    auto [least, most] = std::minmax_element(
        data.vertices.begin(), data.vertices.begin() + data.vertexCount,
        [](const MeshVertex& a, const MeshVertex& b) { return a.position.x < b.position.x; });
    return (most->position.x - least->position.x) * scaleX(element);
}

// The model a label is drawn over: its own, else that of an element at the
// same place beside it or under it.
const GuiElement* boxOf(const GuiElement& label, const MenuSystem& menu) {
    if (modelWidth(label) > 0)
        return &label;
    for (const auto& other : menu.elements()) {
        const bool related = other->father == label.father || other->father == &label;
        if (other.get() != &label && related && samePlace(*other, label) && modelWidth(*other) > 0)
            return other.get();
    }
    return nullptr;
}

// Each text a label can show, by its text id: an option's choices, else its
// one text.
std::vector<int> textsOf(const GuiElement& label) {
    std::vector<int> ids;
    if (const auto* option = dynamic_cast<const GuiOption*>(&label))
        for (const GuiChoice& choice : option->choices)
            ids.push_back(choice.textId);
    if (ids.empty())
        ids.push_back(label.textId);
    return ids;
}

} // namespace

int checkLabelFit(MenuSystem& menu, const std::function<void(const std::string&)>& problem) {
    menu.updateTransforms();
    int overflows = 0;
    for (const auto& label : menu.elements()) {
        // A field's slot is sized for what it may hold, not for its text.
        if (dynamic_cast<const GuiText*>(label.get()))
            continue;
        Font* font = menu.font(label->fontIndex);
        const GuiElement* box = font ? boxOf(*label, menu) : nullptr;
        if (!box)
            continue;
        const float room = modelWidth(*box) - 2 * kPadding;
        const std::vector<int> ids = textsOf(*label);
        for (size_t i = 0; i < ids.size(); ++i) {
            const TextSlot* slot = ids[i] >= 0 ? font->slotOf(ids[i]) : nullptr;
            const float width = slot ? float(slot->width) * scaleX(*label) : 0;
            // No text fits any box, even a marker's round one.
            if (width <= 0 || width <= room)
                continue;
            ++overflows;
            problem("label " + label->name +
                    (ids.size() > 1 ? " choice " + std::to_string(i) : std::string()) + ": " +
                    std::to_string(std::lround(width)) + " wide, " + box->name + " holds " +
                    std::to_string(std::lround(std::max(room, 0.0f))));
        }
    }
    return overflows;
}
