#pragma once

#include <functional>
#include <string>

class MenuSystem;

// Measures every label drawn over a model (a button's caption, an option's
// choices; not the fields, whose texts change in play) with its font against
// the width of
// that model, both in the menu's space, and reports each text too wide for
// it through problem; returns how many were. The menu's camera keeps its
// space whole at every screen size, so a label that fits here fits at
// every resolution.
int checkLabelFit(MenuSystem& menu, const std::function<void(const std::string&)>& problem);
