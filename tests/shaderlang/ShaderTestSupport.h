#pragma once

#include "shaderlang/ExpressionCompiler.h"
#include "shaderlang/ShaderCompiler.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Effect text form plus every device capability: two textures, dot3, ps.1.4.
constexpr int kAllCaps = 0x10002 | 0x800 | 0x1000 | 0x2000;

inline std::string effectOf(const std::string& script, int flags = kAllCaps) {
    ShaderCompiler compiler;
    compiler.parse(script, flags);
    return compiler.generate();
}

// The lines of a text without their indentation.
inline std::vector<std::string> trimmedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line.substr(std::min(line.find_first_not_of(' '), line.size())));
    }
    return lines;
}

// The instruction lines of the pass-th vertex shader (after the dcl lines).
inline std::vector<std::string> vertexCode(const std::string& effect, int pass = 0) {
    std::vector<std::string> code;
    int seen = -1;
    bool inside = false;
    for (const std::string& line : trimmedLines(effect)) {
        if (line == "vs.1.1") {
            inside = ++seen == pass;
        } else if (inside && line == "};") {
            break;
        } else if (inside && line.compare(0, 4, "dcl_") != 0) {
            code.push_back(line);
        }
    }
    return code;
}

// Compiles one block against the definitions of a script and returns the
// lines it appends.
class BlockCompiler {
  public:
    explicit BlockCompiler(const std::string& defines) { compiler_.parse(defines, kAllCaps); }

    std::vector<std::string> vertex(const std::string& block) { return compile(block, false); }
    std::vector<std::string> pixel(const std::string& block) { return compile(block, true); }
    const std::string& error() const { return error_; }

  private:
    std::vector<std::string> compile(const std::string& block, bool pixel) {
        std::vector<std::string> lines;
        ExpressionCompiler expressions(compiler_.script(), lines);
        if (pixel) {
            expressions.beginPixelShader();
        } else {
            expressions.beginVertexShader();
        }
        expressions.compileBlock(block);
        error_ = expressions.error();
        return lines;
    }

    ShaderCompiler compiler_;
    std::string error_;
};

// Registers: mWVP c0-c3, mBones0 c4-c7, mBones1 c8-c11, v c12, then the
// built-ins trigo_mod c13, trigo_cst c14, trigo_cst2 c15, trigo_cst3 c16,
// trigo_cst4 c17, multipliers1 c18, multipliers2 c19.
inline const char* const kTestDefines = "[DEFINES] MATRIX mWVP; MATRIX mBones[2]; VECTOR v;"
                                        " PSCONST p0=1; PSCONST p1=0.5,0.25;";

// Variables a r0, b r1, c r2, i r3 and x r4; temporaries start at r5.
inline const char* const kTestPrelude = "a=iPos\nb=iNorm\nc=iDiffuse\ni=iWeights\nx=x\n";

inline std::vector<std::string> compileAfterPrelude(const std::string& statement,
                                                    std::string* error = nullptr) {
    BlockCompiler compiler(kTestDefines);
    std::vector<std::string> lines = compiler.vertex(kTestPrelude + statement);
    if (error) {
        *error = compiler.error();
    }
    return std::vector<std::string>(lines.begin() + std::min<std::size_t>(4, lines.size()),
                                    lines.end());
}

// A file of tests/shaderlang/fixtures. The source folder comes from the build,
// since __FILE__ may be relative to wherever the compiler ran.
inline std::string fixture(const std::string& name) {
    std::ifstream file(std::string(DEZZARO_SOURCE_DIR "/tests/shaderlang/fixtures/") + name,
                       std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
