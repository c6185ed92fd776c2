#pragma once

#include "shaderlang/ShaderScript.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

struct ShaderIntrinsic;
enum class IntrinsicKind;

// Compiles code blocks into vs.1.1 or ps.1.4 instruction lines. Every
// expression node becomes the instructions that compute it, in source
// order, into the destination or a fresh temporary r<n>; nothing is
// optimised and types are not checked. Limits that would make the output
// meaningless (an over-long operand, too few arguments, runaway macros) stop
// the compile with an error instead.
class ExpressionCompiler {
  public:
    ExpressionCompiler(const ShaderScript& script, std::vector<std::string>& body)
        : script_(script), body_(body) {}

    // A pass's vertex blocks share one variable table.
    void beginVertexShader();
    // A pixel shader starts with Out as variable r0.
    void beginPixelShader();
    void compileBlock(const std::string& block);

    void compileStatement(const std::string& statement);
    // Appends the lines that compute expression; returns the register text
    // holding the value: destination itself or a temporary.
    std::string compileExpression(const std::string& expression, const std::string& destination);
    std::string resolveOperand(const std::string& operand);

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

  private:
    struct NamedRegister {
        std::string name;
        std::string reg;
        bool written = false; // a statement has assigned it
    };
    struct Lookup {
        std::string reg;
        int vertexParameterRegister = -1;
    };

    Lookup lookup(const std::string& name);
    std::string newTemporary(bool componentX = false);
    // The register of a sub-expression: resolved when simple, otherwise
    // compiled into a temporary of its own.
    std::string operand(const std::string& text, bool componentX = false);
    std::string operandInto(const std::string& text, const std::string& temporary);
    std::optional<std::string> additiveSplit(const std::string& e, const std::string& d);
    std::optional<std::string> multiplicativeSplit(const std::string& e, const std::string& d);
    std::string expandMacro(const ShaderMacro& macro, const std::string& argument);
    void emit(const std::string& opcode, std::initializer_list<std::string> operands);
    void fail(const std::string& message);

    // Intrinsics.cpp
    bool expandIntrinsic(const std::string& e, const std::string& d, std::string& result);
    std::string expand(const ShaderIntrinsic& intrinsic, const std::vector<std::string>& arguments,
                       const std::string& d);
    std::string intoDestination(const std::string& x, const std::string& d);
    std::string resultRegister(const std::vector<std::string>& arguments, const std::string& d);
    std::string sampleLines(const std::vector<std::string>& arguments);
    void moveVariableOutOf(const std::string& reg, std::string& coordinate);
    std::string binaryLine(const char* op, const std::vector<std::string>& arguments,
                           const std::string& d, const std::string& suffix);
    std::string lerpLine(const char* op, const std::vector<std::string>& arguments,
                         const std::string& d);
    std::string rsqLines(const std::string& argument, const std::string& d);
    std::string lengthLines(IntrinsicKind kind, const std::string& argument, const std::string& d);
    std::string rejectionLines(const std::vector<std::string>& arguments, const std::string& d);
    std::string seriesLines(const char* constantName, bool arccosine, const std::string& argument,
                            const std::string& d);
    std::string tangentLines(const char* constantName, const std::string& argument,
                             const std::string& d);
    std::string interpolationLines(bool normals, const std::vector<std::string>& arguments,
                                   const std::string& d);
    std::string minMaxLine(const char* op, const std::vector<std::string>& arguments,
                           const std::string& d);
    std::string constant(const char* name, char component);
    void powerSeries(const std::string& t, const char* constantName, const std::string& d,
                     bool lastIntoTemporary);
    void floorLines(const std::string& x, const std::string& t, const std::string& d);
    void sineLines(const std::string& x, char offsetComponent, const std::string& d);

    const ShaderScript& script_;
    std::vector<std::string>& body_;
    bool pixelMode_ = false;
    bool phase_ = false;
    std::vector<NamedRegister> variables_;
    int temporaryCounter_ = 0;
    int temporaryHighWater_ = 0;
    int macroDepth_ = 0;
    int macroExpansions_ = 0;
    int macroStatementBase_ = 0;
    std::vector<NamedRegister> macroTemporaries_; // of the innermost expansion
    std::string statementDestination_;            // register of the statement being compiled
    std::string error_;
};
