#pragma once

#include "device/effect/ShaderProgram.h"
#include "device/gl/GlHeaders.h"

#include <map>
#include <string>

// ps.1.4 programs as GLSL 1.20 fragment shaders over the fixed vertex
// pipeline: t# are gl_TexCoord[#], v0 and v1 the primary and secondary
// colours, stage n samples texture unit n.
std::string pixelShaderGlsl(const ShaderProgram& program);

// The linked GL programs of the pixel shaders met so far, by serial.
class GlPixelShaders {
  public:
    // 0 when the translation does not compile (the stages draw instead).
    GLuint program(const ShaderProgram& shader);
    // After a new context: the old names mean nothing there.
    void forget() { programs_.clear(); }

  private:
    std::map<uint64_t, GLuint> programs_;
};
