#pragma once

#include "shaderlang/ScriptReader.h"
#include "shaderlang/ShaderScript.h"

#include <string>

// Reads a script's sections into a ShaderScript: techniques and passes, the
// vertex format, definitions, code blocks, macros and render states; then
// adds the seven built-in constants.
class ScriptParser {
  public:
    ScriptParser(const std::string& text, ShaderScript& script, ScriptStatus& status)
        : reader_(text), script_(script), status_(status) {}

    void run();

  private:
    void readHeader(const std::string& header);
    // The next word of the current section; empty at the next header.
    std::string sectionWord();
    void notePass();
    ShaderPass& currentPass();

    void startTechnique();
    void readVertexFormat();
    void readDefines();
    void define(const std::string& type, const std::string& statement);
    void defineVertexConstants(const std::string& statement, VertexConstantKind kind);
    void addVertexConstant(const std::string& name, VertexConstantKind kind,
                           const std::string& value);
    bool acceptName(const std::string& name);
    void addBuiltInConstants();
    void readBlock(ShaderBlock block);
    void readMacros();
    void readRenderStates();
    void renderStateError(const std::string& word);

    ScriptReader reader_;
    ShaderScript& script_;
    ScriptStatus& status_;
    int pass_ = 0;
};
