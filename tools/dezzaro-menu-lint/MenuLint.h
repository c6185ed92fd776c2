#pragma once

#include <ostream>
#include <string>

// Builds the menu of DATA_DIR (menu.lub, then menu.txt) on a recording
// device and writes what a menu author or a translator needs to check after
// an edit: the elements by class, the elements the game needs that are
// missing or of the wrong class, each option's choice count, actions and
// events that name nothing, texts-file lines that name no element, a rules
// file the texts name that is missing, and every label wider than the model
// it is drawn over. The last
// line is "N elements, M problems". Returns M.
int lintMenu(const std::string& dataDirectory, std::ostream& out);
