#include "gui/GuiButton.h"
#include "gui/GuiCamera.h"
#include "gui/GuiGraphic.h"
#include "gui/GuiLight.h"
#include "gui/GuiNull.h"
#include "gui/GuiOption.h"
#include "gui/GuiSwitch.h"
#include "gui/GuiText.h"
#include "gui/MenuSystem.h"
#include "gui/script/BindingState.h"
#include "gui/script/MenuBindings.h"
#include "gui/script/ScriptArgs.h"
#include "gui/script/ScriptState.h"

#include "gui/script/ScriptPaths.h"

#include "engine/scene/GuiModelCache.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

// Each insertion re-sorts the list, and every frame draws and hits each
// element: an element costs more the more there are, which bounds a script
// that creates without end to about 1500 of them.
constexpr size_t kElementCost = 64;
constexpr size_t kCostPerElementPresent = 16;
constexpr size_t kModelBytesPerFileByte = 4;

// The element, paid for in time and memory before it is made; nullptr
// when the script cannot pay (it stops when the binding returns).
template <class Element> Element* create(lua_State* lua, const std::string& name) {
    BindingState& state = bindingState(lua);
    // The element, its name and its places in the menu's lists.
    const size_t bytes =
        sizeof(Element) + std::min(name.size(), GuiElement::kNameBytes) + 4 * sizeof(void*);
    if (!ScriptState::charge(lua, kElementCost +
                                      kCostPerElementPresent * state.menu->elements().size()) ||
        !ScriptState::chargeMemory(lua, bytes))
        return nullptr;
    auto element = std::make_unique<Element>();
    element->setName(name);
    Element& created = *element;
    state.menu->addElement(std::move(element), "");
    state.current = &created;
    return &created;
}

template <class Element> int createPlain(lua_State* lua) {
    ScriptArgs args(lua);
    create<Element>(lua, args.string());
    return 0;
}

void setChannels(lua_State* lua, int first, int count) {
    ScriptArgs args(lua);
    GuiElement* current = bindingState(lua).current;
    for (int i = 0; i < count; ++i) {
        const float value = args.real();
        if (current)
            current->channels[first + i] = value;
    }
}

} // namespace

int createButton(lua_State* lua) {
    return createPlain<GuiButton>(lua);
}
int createSwitch(lua_State* lua) {
    return createPlain<GuiSwitch>(lua);
}
int createText(lua_State* lua) {
    return createPlain<GuiText>(lua);
}
int createNull(lua_State* lua) {
    return createPlain<GuiNull>(lua);
}
int createOption(lua_State* lua) {
    return createPlain<GuiOption>(lua);
}
int createGraphic(lua_State* lua) {
    return createPlain<GuiGraphic>(lua);
}

int createLight(lua_State* lua) {
    ScriptArgs args(lua);
    GuiLight* light = create<GuiLight>(lua, args.string());
    if (!light)
        return 0;
    light->lightSlot = args.integer();
    light->attenuation = args.real();
    light->range = args.real();
    return 0;
}

// A camera whose projection would not be finite (near equal to far, an
// orthographic width or height of 0, a field of view of 0) stops the script
// before it is made: every element drawn through it would be NaN.
int createCamera(lua_State* lua) {
    ScriptArgs args(lua);
    GuiCamera camera;
    const std::string name = args.string();
    camera.nearPlane = args.real();
    camera.farPlane = args.real();
    camera.mode = args.integer();
    if (camera.mode == 0) {
        camera.fov = args.real();
    } else {
        camera.width = args.integer();
        camera.height = args.integer();
    }
    if (const char* fault = camera.projectionFault()) {
        ScriptState::fail(lua, "createCamera: %s", fault);
        return 0;
    }
    if (GuiCamera* created = create<GuiCamera>(lua, name)) {
        created->nearPlane = camera.nearPlane;
        created->farPlane = camera.farPlane;
        created->mode = camera.mode;
        created->fov = camera.fov;
        created->width = camera.width;
        created->height = camera.height;
    }
    return 0;
}

// The model, its path and the file read to build it are paid for first; a
// model takes a few times its file in memory.
int loadMesh(lua_State* lua) {
    ScriptArgs args(lua);
    const std::string path = scriptDataPath(args.string());
    auto* mesh = dynamic_cast<GuiMesh*>(bindingState(lua).current);
    if (!mesh)
        return 0;
    std::error_code error;
    const auto fileBytes = std::filesystem::file_size(path, error);
    if (!ScriptState::chargeMemory(lua, sizeof(GuiModel) + path.size() +
                                            (error ? 0 : kModelBytesPerFileByte * fileBytes)))
        return 0;
    mesh->loadMesh(path);
    return 0;
}

int setFather(lua_State* lua) {
    ScriptArgs args(lua);
    BindingState& state = bindingState(lua);
    const GuiElement* father = state.menu->findByName(args.string());
    if (state.current && father)
        state.menu->setFather(state.current->id, father->id);
    return 0;
}

int setTransformation(lua_State* lua) {
    ScriptArgs args(lua);
    const int channel = channelIndex(args.string().c_str());
    const float value = args.real();
    GuiElement* current = bindingState(lua).current;
    if (current && channel >= 0)
        current->channels[channel] = value;
    return 0;
}

int setPosition(lua_State* lua) {
    setChannels(lua, TRANSLATION_X, 3);
    return 0;
}

int setRotation(lua_State* lua) {
    setChannels(lua, ROTATION_X, 3);
    return 0;
}

int setScale(lua_State* lua) {
    setChannels(lua, SCALE_X, 3);
    return 0;
}

int setColor(lua_State* lua) {
    setChannels(lua, COLOR_R, 4);
    return 0;
}

int setFont(lua_State* lua) {
    ScriptArgs args(lua);
    const int index = args.integer();
    if (GuiElement* current = bindingState(lua).current)
        current->fontIndex = index;
    return 0;
}

// A field holds at most kTextUnits units, so a larger count means nothing
// and would only size an oversized text slot.
int setNbChar(lua_State* lua) {
    ScriptArgs args(lua);
    const int count = std::clamp(args.integer(), 0, static_cast<int>(GuiElement::kTextUnits));
    if (auto* field = dynamic_cast<GuiText*>(bindingState(lua).current))
        field->maxCharacters = count;
    return 0;
}
