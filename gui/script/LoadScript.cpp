/*
 * Ties script function names to C++ functions and runs a menu script against a MenuSystem.
 * loadScript calls runScript, which fills a BindingState, gives it to a ScriptState as context and
 * registers the whole table before the file runs. The registered functions get back to the menu
 * through bindingState. Texts and sorting come after the script, once its elements exist.
 */
#include "gui/MenuSystem.h"
#include "gui/script/BindingState.h"
#include "gui/script/MenuBindings.h"
#include "gui/script/ScriptState.h"

#include <cstdio>

// The array size is fixed by the header: an entry too many fails to compile, one too few leaves a
// null name and function at the end.
const MenuBinding kMenuBindings[kMenuBindingCount] = {
    {"createButton", createButton}, {"createSwitch", createSwitch},
    {"createText", createText},     {"createNull", createNull},
    {"createLight", createLight},   {"createCamera", createCamera},
    {"createOption", createOption}, {"createGraphic", createGraphic},
    {"loadMesh", loadMesh},         {"setTexture", setTexture},
    {"setFather", setFather},       {"setAnimation", setAnimation},
    {"animate", animate},           {"addKeyFrame", addKeyFrame},
    {"endAnim", endAnim},           {"catchEvent", catchEvent},
    {"loadAction", loadAction},     {"setTransformation", setTransformation},
    {"setPosition", setPosition},   {"setRotation", setRotation},
    {"setScale", setScale},         {"setColor", setColor},
    {"loadFont", loadFont},         {"setFont", setFont},
    {"setCurve", setCurve},         {"setNbChar", setNbChar},
};

BindingState& bindingState(lua_State* lua) {
    return *static_cast<BindingState*>(ScriptState::context(lua));
}

bool MenuSystem::runScript(const std::string& scriptPath, std::vector<std::string>* unmatched,
                           long budget) {
    // The binding state lives for this run only: the current element, the
    // texture cache (the textures stay loaded), the animation builder and
    // the current event are gone when it returns.
    BindingState bindings;
    bindings.menu = this;
    bindings.renderer = renderer_;
    bindings.unmatched = unmatched;
    // Declared after bindings, so the Lua state closes first and its context pointer stays valid
    // for as long as the state exists.
    ScriptState script(budget);
    if (!script.opened()) {
        std::fputs("Error Initialisation LUA \n", stderr);
        return false;
    }
    script.setContext(&bindings);
    for (const MenuBinding& binding : kMenuBindings)
        script.registerFunction(binding.name, binding.function);
    return script.runFile(scriptPath);
}

bool MenuSystem::loadScript(const std::string& scriptPath, const std::string& textsPath) {
    // A failed run does not return early: elements made before the error still get their texts and
    // order.
    const bool ran = runScript(scriptPath);
    MenuTexts texts;
    if (readMenuTextsFile(textsPath, texts))
        applyTexts(texts);
    sortElements();
    return ran;
}
