/*
 * Writes a shader program out as GLSL text, compiles and links it, and keeps the resulting GL name
 * under the shader's serial. pixelShaderGlsl emits the declarations, then appendInstruction adds
 * each instruction, taking its operands from sourceText and its right-hand side from resultText.
 * Making the text needs no GL; GlPixelShaders::program needs a current context. A failure is
 * stored as 0 as well, so a shader that GL rejects is not compiled again until forget() empties
 * the map.
 */
#include "device/gl/GlPixelShader.h"

#include "device/effect/PixelShaderReference.h"

#include <cstdio>

namespace {

// Turns a component number 0..3 into its letter, for swizzles and write masks alike.
const char kComponents[] = "xyzw";

std::string floatText(float value) {
    char text[32];
    // Nine significant digits are enough to read the same float back.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    std::string out = text;
    // A whole number prints without a point and would be an integer literal in GLSL, so 2 becomes
    // "2.0". Text with an exponent, such as "1e+10", is a float already; the n catches "inf" and
    // "nan".
    if (out.find_first_of(".en") == std::string::npos)
        out += ".0";
    return out;
}

std::string registerText(const SourceOperand& s) {
    switch (s.file) {
    case RegisterFile::Temp:
        return "r" + std::to_string(s.index);
    case RegisterFile::Const:
        return "c" + std::to_string(s.index);
    case RegisterFile::TexCoord:
        return "gl_TexCoord[" + std::to_string(s.index) + "]";
    case RegisterFile::Input:
        return s.index == 0 ? "gl_Color" : "gl_SecondaryColor";
    default:
        // A register file without a case reads as zero, which keeps the expression valid GLSL.
        return "vec4(0.0)";
    }
}

std::string sourceText(const SourceOperand& s) {
    std::string text = registerText(s) + ".";
    for (uint8_t k : s.swizzle)
        text += kComponents[k];
    // The order matters: the modifier works on the raw register, then complement, then negate on
    // the outcome. Each step adds its own parentheses so that the text can stand next to any
    // operator. Bx2 with negate on r0 gives "(-(2.0 * r0.xyzw - 1.0))".
    switch (s.modifier) {
    case SourceModifier::Bias:
        text = "(" + text + " - 0.5)";
        break;
    case SourceModifier::Bx2:
        text = "(2.0 * " + text + " - 1.0)";
        break;
    case SourceModifier::X2:
        text = "(2.0 * " + text + ")";
        break;
    case SourceModifier::None:
        break;
    }
    if (s.complement)
        text = "(1.0 - " + text + ")";
    if (s.negate)
        text = "(-" + text + ")";
    return text;
}

// The unmasked, unscaled result of an instruction; empty for none.
std::string resultText(const Instruction& in, const std::string& a, const std::string& b,
                       const std::string& c) {
    switch (in.op) {
    case Opcode::Texld:
        // The destination register also picks the sampler: a Texld into r2 reads s2.
        return "texture2D(s" + std::to_string(in.dest.index) + ", " + a + ".xy)";
    case Opcode::Texcrd:
    case Opcode::Mov:
        return a;
    case Opcode::Add:
        return a + " + " + b;
    case Opcode::Sub:
        return a + " - " + b;
    case Opcode::Mul:
        return a + " * " + b;
    case Opcode::Mad:
        return a + " * " + b + " + " + c;
    case Opcode::Lrp:
        // mix(x, y, a) is x * (1 - a) + y * a, so c goes first to get a * b + (1 - a) * c.
        return "mix(" + c + ", " + b + ", " + a + ")";
    case Opcode::Cnd:
        // The comparison gives a bvec4, which vec4() turns into 0 or 1, so mix picks b or c per
        // component. A component of exactly 0.5 picks c here, while in Cmp exactly 0 picks b.
        return "mix(" + c + ", " + b + ", vec4(greaterThan(" + a + ", vec4(0.5))))";
    case Opcode::Cmp:
        return "mix(" + c + ", " + b + ", vec4(greaterThanEqual(" + a + ", vec4(0.0))))";
    case Opcode::Dp3:
        // The dot product is a scalar; vec4() copies it to all components so that any write mask
        // can follow.
        return "vec4(dot((" + a + ").xyz, (" + b + ").xyz))";
    case Opcode::Dp4:
        return "vec4(dot(" + a + ", " + b + "))";
    default:
        return {};
    }
}

void appendInstruction(const Instruction& in, std::string& out) {
    std::string s[3];
    for (int i = 0; i < in.sourceCount; ++i)
        s[i] = sourceText(in.src[static_cast<size_t>(i)]);
    // Texkill writes no register, so it leaves before the result, scale and mask are built.
    if (in.op == Opcode::Texkill) {
        out += "  if (any(lessThan((" + s[0] + ").xyz, vec3(0.0)))) discard;\n";
        return;
    }
    std::string result = resultText(in, s[0], s[1], s[2]);
    // An opcode without a translation adds nothing to the shader.
    if (result.empty())
        return;
    bool texture = in.op == Opcode::Texld || in.op == Opcode::Texcrd;
    if (!texture && in.shift != 0) {
        // The shift is a power of two: 1 scales by 2.0, -2 by 0.25. Texture instructions are not
        // scaled.
        float scale = in.shift > 0 ? float(1 << in.shift) : 1.0f / float(1 << -in.shift);
        result = "(" + result + ") * " + floatText(scale);
    }
    // Results without saturate are still held to plus or minus kPixelRange. Scaling comes first,
    // so the clamp applies to the scaled value.
    result = in.saturate ? "clamp(" + result + ", 0.0, 1.0)"
                         : "clamp(" + result + ", -" + floatText(kPixelRange) + ", " +
                               floatText(kPixelRange) + ")";
    std::string mask;
    for (int k = 0; k < 4; ++k)
        if (in.dest.mask & (1u << k))
            mask += kComponents[k];
    std::string dest = "r" + std::to_string(in.dest.index);
    // The full result goes to t first and only the masked components are copied on: mask 7 gives
    // "r0.xyz = t.xyz", leaving r0.w as it was.
    out += "  t = " + result + ";\n  " + dest + "." + mask + " = t." + mask + ";\n";
}

// The caller owns the returned shader; on a compile error it is deleted here and 0 returned.
GLuint compiled(GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

std::string pixelShaderGlsl(const ShaderProgram& program) {
    // GLSL wants the version directive before any other statement.
    std::string out = "#version 120\n";
    for (int stage = 0; stage < ShaderProgram::kPixelTemps; ++stage)
        if (program.sampledStages & (1u << stage))
            out += "uniform sampler2D s" + std::to_string(stage) + ";\n";
    out += "void main() {\n  vec4 t;\n";
    // Starting at zero gives a register that is read before it is written a defined value.
    for (int i = 0; i < ShaderProgram::kPixelTemps; ++i)
        out += "  vec4 r" + std::to_string(i) + " = vec4(0.0);\n";
    for (int i = 0; i < ShaderProgram::kPixelConstants; ++i) {
        const auto& c = program.pixelConstants[static_cast<size_t>(i)];
        // The constants are written into the source, so a cached program keeps the values its
        // serial was first compiled with.
        out += "  const vec4 c" + std::to_string(i) + " = vec4(" + floatText(c[0]) + ", " +
               floatText(c[1]) + ", " + floatText(c[2]) + ", " + floatText(c[3]) + ");\n";
    }
    for (const Instruction& in : program.code)
        appendInstruction(in, out);
    out += "  gl_FragColor = clamp(r0, 0.0, 1.0);\n}\n";
    return out;
}

GLuint GlPixelShaders::program(const ShaderProgram& shader) {
    auto found = programs_.find(shader.serial);
    if (found != programs_.end())
        return found->second;
    GLuint program = 0;
    if (GLuint fragment = compiled(GL_FRAGMENT_SHADER, pixelShaderGlsl(shader))) {
        program = glCreateProgram();
        glAttachShader(program, fragment);
        glLinkProgram(program);
        // GL only marks an attached shader for deletion: it lives on until the program goes, and
        // then needs no separate clean-up.
        glDeleteShader(fragment);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked) {
            glDeleteProgram(program);
            program = 0;
        } else {
            // glUniform1i acts on the program in use, so it is bound for this loop. Sampler s3 is
            // pointed at unit 3 once and keeps that setting.
            glUseProgram(program);
            for (int stage = 0; stage < ShaderProgram::kPixelTemps; ++stage) {
                std::string name = "s" + std::to_string(stage);
                GLint location = glGetUniformLocation(program, name.c_str());
                // The location is -1 for stages the shader does not declare or whose sampler GL
                // dropped as unused.
                if (location >= 0)
                    glUniform1i(location, stage);
            }
            // No program is left in use; the caller has to bind the returned one before drawing.
            glUseProgram(0);
        }
    }
    programs_[shader.serial] = program;
    return program;
}
