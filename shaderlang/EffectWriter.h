#pragma once

#include "shaderlang/ShaderScript.h"

#include <string>
#include <vector>

// Writes the Direct3D effect text of a parsed script: the declarations and
// one technique T0, the first that the capability flags allow, with its
// passes' render states, vertex constants and shaders.
class EffectWriter {
  public:
    EffectWriter(const ShaderScript& script, int flags) : script_(script), flags_(flags) {}

    // The effect text, or an empty text with error set when a shader
    // could not be compiled.
    std::string write(std::string& error);

  private:
    int chooseTechnique() const;
    void writeDeclarations();
    void writePass(const ShaderTechnique& technique, int pass,
                   const std::array<std::optional<std::string>, kBlockCount>& blocks,
                   std::string& error);
    void writeVertexConstants();
    void writeInputDeclarations();
    std::string joined() const;

    const ShaderScript& script_;
    int flags_;
    std::vector<std::string> lines_;
};
