#pragma once

#include "shaderlang/ShaderScript.h"

#include <string>
#include <vector>

// The render-state keywords and values of [RENDER_STATE] sections and the
// effect lines that a record turns into.

// The record entry of a render-state keyword (upper-cased), or -1.
int renderStateEntry(const std::string& keyword);
// The code of a value word (upper-cased): a value keyword's code, or the
// number of "0X" followed by two hexadecimal digits. -1 when it is neither.
int renderStateValue(const std::string& word);

// Appends the effect lines of a record: texture bindings, the set states,
// then the lines of the STENCIL and RENDERTARGET macro values.
void writeRenderStates(const RenderStateRecord& record, const std::vector<std::string>& textures,
                       std::vector<std::string>& lines);
