/*
 * Builds the effect text as a list of lines and indents it only at the end. Declarations go first,
 * then the chosen technique pass by pass, all appended to lines_ in output order. Each pass gets
 * its own ExpressionCompiler, which appends its instructions straight to lines_, so fixed text and
 * compiled code interleave by call order alone. A compile error stops the pass loop and discards
 * the whole text.
 */
#include "shaderlang/EffectWriter.h"

#include "shaderlang/ExpressionCompiler.h"
#include "shaderlang/RenderStates.h"

#include <algorithm>

namespace {

// Each requirement bit that is set needs its matching capability flag, and a bit that is clear
// asks for nothing. A technique with requirements 0 therefore passes on any flags.
bool meetsRequirements(int requirements, int flags) {
    return (!(requirements & kRequiresShaders) || (flags & kCapsPixelShader14)) &&
           (!(requirements & kRequiresMultitexture) || (flags & kCapsMultitexture)) &&
           (!(requirements & kRequiresDot3) || (flags & kCapsDot3));
}

const char* declarationType(VertexConstantKind kind) {
    switch (kind) {
    case VertexConstantKind::Matrix:
        return "MATRIX";
    case VertexConstantKind::Vector:
        return "VECTOR";
    default:
        return "DWORD";
    }
}

} // namespace

// Script order is the order of preference, because the first match wins. A technique without
// requirements hides those listed after it. The result is -1 when none fits.
int EffectWriter::chooseTechnique() const {
    for (int i = 0; i < script_.techniqueCount; ++i) {
        if (meetsRequirements(script_.techniques[i].requirements, flags_)) {
            return i;
        }
    }
    return -1;
}

// The error text must be empty on entry, since the pass loop runs only while it is. When no
// technique fits, the result is the declarations alone and error stays empty.
std::string EffectWriter::write(std::string& error) {
    lines_.clear();
    writeDeclarations();
    int chosen = chooseTechnique();
    if (chosen >= 0) {
        const ShaderTechnique& technique = script_.techniques[chosen];
        lines_.insert(lines_.end(), {"", "TECHNIQUE T0", "{"});
        // Lives outside the pass loop so that vertex blocks carry over. If pass 0 has vertex
        // blocks and pass 1 has only a pixel shader, pass 1 compiles the vertex blocks again. The
        // pixel block is replaced on each pass, so a pass without one gets no PixelShader section.
        std::array<std::optional<std::string>, kBlockCount> blocks;
        for (int pass = 0; pass < technique.passCount && error.empty(); ++pass) {
            // A pass takes the vertex blocks that it lacks from the pass before.
            for (int block = 0; block < kBlockCount; ++block) {
                const std::optional<std::string>& own = technique.passes[pass].blocks[block];
                if (own || block == kBlockPixelShader) {
                    blocks[block] = own;
                }
            }
            writePass(technique, pass, blocks, error);
        }
        lines_.push_back("}");
    }
    return error.empty() ? joined() : std::string();
}

void EffectWriter::writeDeclarations() {
    for (const std::string& texture : script_.textures) {
        lines_.push_back("TEXTURE " + texture + ";");
    }
    for (const VertexConstant& constant : script_.vertexConstants) {
        // A constant with a value is written into the pass as a literal, so only those without one
        // need a parameter for the application to set.
        if (!constant.hasValue) {
            lines_.push_back(std::string(declarationType(constant.kind)) + " " + constant.name +
                             ";");
        }
    }
}

void EffectWriter::writePass(const ShaderTechnique& technique, int pass,
                             const std::array<std::optional<std::string>, kBlockCount>& blocks,
                             std::string& error) {
    lines_.insert(lines_.end(), {"", "PASS P" + std::to_string(pass), "{"});
    writeRenderStates(technique.passes[pass].renderStates, script_.textures, lines_);
    lines_.push_back("");
    writeVertexConstants();
    lines_.insert(lines_.end(), {"", "VertexShader =", "decl", "{", "}", "asm", "{", "vs.1.1"});
    writeInputDeclarations();

    // One compiler serves both shaders of the pass. The vertex blocks must follow a single
    // beginVertexShader call, because later blocks may read variables that earlier ones assigned.
    ExpressionCompiler compiler(script_, lines_);
    compiler.beginVertexShader();
    for (int block = 0; block < kVertexBlockCount; ++block) {
        if (blocks[block]) {
            compiler.compileBlock(*blocks[block]);
        }
    }
    lines_.insert(lines_.end(), {"};", ""});
    if (blocks[kBlockPixelShader]) {
        lines_.insert(lines_.end(), {"PixelShader =", "asm", "{", "ps.1.4", ""});
        // The position in pixelConstants is the register number, and ExpressionCompiler::lookup
        // counts the same way. Reordering one side alone would bind names to the wrong values.
        for (std::size_t i = 0; i < script_.pixelConstants.size(); ++i) {
            lines_.push_back("def  c" + std::to_string(i) + ", " + script_.pixelConstants[i].value);
        }
        lines_.push_back("");
        compiler.beginPixelShader();
        compiler.compileBlock(*blocks[kBlockPixelShader]);
        lines_.push_back("};");
    }
    lines_.insert(lines_.end(), {"", "}"});
    if (compiler.failed()) {
        error = compiler.error();
    }
}

void EffectWriter::writeVertexConstants() {
    for (const VertexConstant& constant : script_.vertexConstants) {
        // With a register count of 4 and first register 8, a constant without a value becomes
        // VertexShaderConstant4[8] = <name>; which refers to the parameter declared at the top.
        std::string binding = "VertexShaderConstant" + std::to_string(constant.registerCount()) +
                              "[" + std::to_string(constant.firstRegister) + "] = ";
        lines_.push_back(binding + (constant.hasValue ? "{ " + constant.value + " };"
                                                      : "<" + constant.name + ">;"));
    }
}

void EffectWriter::writeInputDeclarations() {
    int format = script_.vertexFormat;
    // The morph layout is fixed and ignores the other format bits. Its v numbers, like those in
    // the table below, must agree with the input names in ExpressionCompiler.cpp, such as iPos2
    // for v1.
    if (format & kFormatMorph) {
        lines_.insert(lines_.end(), {"dcl_position0 v0", "dcl_position1 v1", "dcl_normal0 v3",
                                     "dcl_normal1 v4", "dcl_texcoord v7"});
        return;
    }
    struct Element {
        int bit;
        const char* declaration;
    };
    static const Element kElements[] = {
        {kFormatXyz, "dcl_position v0"},       {kFormatBlend, "dcl_blendweight v1"},
        {kFormatBlend, "dcl_blendindices v2"}, {kFormatNormal, "dcl_normal v3"},
        {kFormatDiffuse, "dcl_color0 v5"},     {kFormatSpecular, "dcl_color1 v6"},
        {kFormatTex0, "dcl_texcoord0 v7"},     {kFormatTex1, "dcl_texcoord1 v8"},
        {kFormatTex2, "dcl_texcoord2 v9"}};
    for (const Element& element : kElements) {
        if (format & element.bit) {
            lines_.push_back(element.declaration);
        }
    }
}

std::string EffectWriter::joined() const {
    std::string text;
    int indentation = 0;
    for (const std::string& line : lines_) {
        // Only the first character counts, so "};" closes a level too, and an opening brace must
        // start its own line. The level drops before a closing line is written and rises after an
        // opening one. The clamp at 0 keeps a negative level from turning into a huge size_t.
        if (line.compare(0, 1, "}") == 0) {
            indentation = std::max(indentation - 2, 0);
        }
        text.append(static_cast<std::size_t>(indentation), ' ');
        text += line;
        text += '\n';
        if (line.compare(0, 1, "{") == 0) {
            indentation += 2;
        }
    }
    return text;
}
