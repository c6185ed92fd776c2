#pragma once

#include "device/effect/ShaderProgram.h"

#include <string>

// Assembles the text of one vs.1.1 or ps.1.4 shader, as the effect text
// carries it: a version line, then one instruction per line. On failure the
// program is left incomplete and error names the line and the reason.
bool assembleShader(const std::string& text, ShaderProgram& program, std::string& error);
