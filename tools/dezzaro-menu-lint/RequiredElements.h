#pragma once

#include <string>
#include <vector>

// The class an element needs for the way the game uses it.
enum class RequiredClass {
    Any,    // the game only shows, hides, moves or labels it
    Button, // pressed, and shows pictures in its states
    Option, // the game sets or reads its choice
    Text,   // an editable field
    Camera,
};

struct RequiredElement {
    std::string name;
    RequiredClass requiredClass;
};

// Every element the game finds by name, from the menus and the game screen.
const std::vector<RequiredElement>& requiredElements();

// "GuiButton", ...; "any class" for Any.
const char* requiredClassName(RequiredClass requiredClass);
