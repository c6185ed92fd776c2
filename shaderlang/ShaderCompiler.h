#pragma once

#include "shaderlang/ShaderScript.h"

#include <string>

// Compiles a shader description script into Direct3D effect text with vs.1.1
// vertex shaders and ps.1.4 pixel shaders.
class ShaderCompiler {
  public:
    // Resets and fills the parse state. Flags: 0x800, 0x1000 and 0x2000 are
    // the device's multitexture, dot3 and pixel shader 1.4 capabilities; the
    // other bits are ignored. Returns false when a render-state section
    // failed or the script was rejected.
    bool parse(const std::string& text, int flags);
    // The effect text of the first technique that the flags allow; empty
    // when the script was rejected or a shader could not be compiled.
    std::string generate();
    // The last error, "Error: RS:'...'" for a render-state error.
    const std::string& error() const { return status_.error; }

    const ShaderScript& script() const { return script_; }

  private:
    ShaderScript script_;
    ScriptStatus status_;
    int flags_ = 0;
};
