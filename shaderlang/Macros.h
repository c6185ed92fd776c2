#pragma once

#include "shaderlang/ShaderScript.h"

#include <string>
#include <vector>

// Reads the definitions name(parameter){body} of a [MACROS] section, given
// as its non-empty lines joined by ';', and appends them to macros. The
// bodies keep their statements separated by line feeds. Returns false with
// a message for a definition that cannot be read.
bool defineMacros(const std::string& sectionText, std::vector<ShaderMacro>& macros,
                  std::string& error);
