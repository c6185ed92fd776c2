#pragma once

struct lua_State;

// The 26 functions a menu script calls, in the order they are registered.
// Each reads its arguments and calls the GUI; none returns a value.
struct MenuBinding {
    const char* name;
    int (*function)(lua_State*);
};
constexpr int kMenuBindingCount = 26;
extern const MenuBinding kMenuBindings[kMenuBindingCount];

// Elements and their placement (ElementBindings.cpp).
int createButton(lua_State* lua);
int createSwitch(lua_State* lua);
int createText(lua_State* lua);
int createNull(lua_State* lua);
int createLight(lua_State* lua);
int createCamera(lua_State* lua);
int createOption(lua_State* lua);
int createGraphic(lua_State* lua);
int loadMesh(lua_State* lua);
int setFather(lua_State* lua);
int setTransformation(lua_State* lua);
int setPosition(lua_State* lua);
int setRotation(lua_State* lua);
int setScale(lua_State* lua);
int setColor(lua_State* lua);
int setFont(lua_State* lua);
int setNbChar(lua_State* lua);
// Pictures and fonts (ResourceBindings.cpp).
int setTexture(lua_State* lua);
int loadFont(lua_State* lua);
// Animations (AnimationBindings.cpp).
int setAnimation(lua_State* lua);
int animate(lua_State* lua);
int addKeyFrame(lua_State* lua);
int endAnim(lua_State* lua);
int setCurve(lua_State* lua);
// Events and actions (EventBindings.cpp).
int catchEvent(lua_State* lua);
int loadAction(lua_State* lua);
