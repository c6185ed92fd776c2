#include "gui/GuiButton.h"
#include "gui/GuiGraphic.h"
#include "gui/GuiOption.h"
#include "gui/GuiSwitch.h"
#include "gui/GuiText.h"
#include "gui/MenuSystem.h"
#include "gui/script/BindingState.h"
#include "gui/script/MenuBindings.h"
#include "gui/script/ScriptArgs.h"
#include "gui/script/ScriptState.h"

#include "engine/StateSwitch.h"
#include "engine/png/Png.h"
#include "engine/texture/TextureManager.h"
#include "gui/script/ScriptPaths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

struct StateName {
    const char* name;
    int state;
};

template <size_t N> int findState(const StateName (&names)[N], const std::string& name) {
    for (const StateName& entry : names)
        if (name == entry.name)
            return entry.state;
    return -1;
}

// The state a texture is for, by the current element's class; -1 when the
// name is not one of that class's or the class keeps no state textures.
int textureState(const GuiElement* element, const std::string& name) {
    static const StateName button[] = {
        {"ID_BUTTON_NORMAL", 0}, {"ID_BUTTON_OVER", 1}, {"ID_BUTTON_PRESS", 2}};
    static const StateName text[] = {
        {"ID_TEXT_NORMAL", 0}, {"ID_TEXT_OVER", 1}, {"ID_TEXT_PRESS", 2}, {"ID_TEXT_FOCUS", 3}};
    static const StateName toggle[] = {{"ID_SWITCH_NORMAL", 0},
                                       {"ID_SWITCH_OVER", 1},
                                       {"ID_SWITCH_PRESS", 2},
                                       {"ID_SWITCH_PRESSED", 3}};
    static const StateName option[] = {
        {"ID_OPTION_NORMAL", 0}, {"ID_OPTION_OVER", 1}, {"ID_OPTION_PRESS", 2}};
    if (dynamic_cast<const GuiButton*>(element))
        return findState(button, name);
    if (dynamic_cast<const GuiText*>(element))
        return findState(text, name);
    if (dynamic_cast<const GuiSwitch*>(element))
        return findState(toggle, name);
    if (dynamic_cast<const GuiOption*>(element))
        return findState(option, name);
    return -1;
}

// Each picture is read once per script run, however many elements use it:
// the cache is keyed by the whole path. The file read to decode it and the
// decoded pixels (which the texture made from them then holds) are paid
// for before they are allocated, the pixels from the picture's header.
int cachedTexture(lua_State* lua, BindingState& state, const std::string& path) {
    for (const CachedTexture& cached : state.textures)
        if (cached.path == path)
            return cached.slot;
    TextureManager* textures = state.renderer ? state.renderer->textures() : nullptr;
    if (!textures)
        return -1;
    if (!ScriptState::chargeMemory(lua, sizeof(CachedTexture) + path.size()))
        return -1;
    const std::string file = scriptDataPath(path);
    std::error_code error;
    const auto fileBytes = std::filesystem::file_size(file, error);
    int width = 0, height = 0;
    // A file without a PNG header, or larger than a PNG may be, fails to
    // decode before any pixel is made.
    const bool paid = ScriptState::chargeMemory(lua, error ? 0 : static_cast<size_t>(fileBytes)) &&
                      (!readPngSize(file, width, height) ||
                       ScriptState::chargeMemory(
                           lua, size_t{4} * static_cast<size_t>(std::min(width, kMaxPngSide)) *
                                    static_cast<size_t>(std::min(height, kMaxPngSide))));
    if (!paid)
        return -1;
    int slot = -1;
    Image image;
    if (loadPng(file, image, 1))
        slot = textures->createTexture(image.width, image.pixels.data(), image.width, image.height,
                                       TextureFlags::Alpha);
    state.textures.push_back({path, slot});
    return slot;
}

} // namespace

int setTexture(lua_State* lua) {
    ScriptArgs args(lua);
    BindingState& state = bindingState(lua);
    const std::string path = args.string();
    const bool graphic = dynamic_cast<GuiGraphic*>(state.current) != nullptr;
    const std::string stateName = graphic ? std::string() : args.string();
    const bool clamp = !args.empty() && args.number() == 1;
    if (state.renderer)
        state.renderer->setState(StateCategory::TextureCreation,
                                 clamp ? StateSetting::ClampOn : StateSetting::ClampOff);
    const int slot = cachedTexture(lua, state, path);
    if (graphic)
        state.current->setStateTexture(slot, 0);
    else if (const int forState = textureState(state.current, stateName); forState >= 0)
        state.current->setStateTexture(slot, forState);
    return 0;
}

int loadFont(lua_State* lua) {
    ScriptArgs args(lua);
    const std::string file = args.string();
    const int size = args.integer();
    float colours[3][3];
    for (auto& colour : colours)
        for (float& component : colour)
            component = args.real();
    const int shadowDx = args.integer();
    const int shadowDy = args.integer();
    const float alpha = args.real();
    const std::string styleName = args.string();
    static const StateName styles[] = {{"UNDERLINE", 4}, {"BOLD", 1}, {"ITALIC", 2}, {"NORMAL", 0}};
    const int style = findState(styles, styleName);
    BindingState& state = bindingState(lua);
    const std::string path = scriptDataPath(file);
    // Opening a face reads a whole font file and keeps it.
    std::error_code error;
    const auto fileBytes = std::filesystem::file_size(path, error);
    if (!ScriptState::charge(lua, 1 << 16) ||
        !ScriptState::chargeMemory(lua, sizeof(Font) + (error ? 0 : fileBytes)))
        return 0;
    state.menu->addFont(path, size, colours[0], colours[1], colours[2], shadowDx, shadowDy, alpha,
                        style < 0 ? 0 : style);
    return 0;
}
