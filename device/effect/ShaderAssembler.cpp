/*
 * Turns shader text into instruction records in a single pass, stopping at the first error. The
 * first statement fixes the shader kind, and that kind then decides which instructions, registers
 * and modifiers are accepted. Every later statement goes through instruction(), which hands dcl_
 * and def lines to their own methods and otherwise resolves operands into register files and
 * indices before appending a record. Reading state runs along with the text: the line counter
 * feeds the messages, and having passed a phase widens what texld may read.
 */
#include "device/effect/ShaderAssembler.h"

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace {

// One row of the instruction table. A source count of -1 marks an instruction that takes no
// operands at all, not even a destination; the two flags tell which shader kinds accept it.
struct OpcodeInfo {
    const char* name;
    Opcode op;
    int sources;
    bool vertex;
    bool pixel;
};

const OpcodeInfo kOpcodes[] = {
    {"mov", Opcode::Mov, 1, true, true},          {"add", Opcode::Add, 2, true, true},
    {"sub", Opcode::Sub, 2, true, true},          {"mul", Opcode::Mul, 2, true, true},
    {"mad", Opcode::Mad, 3, true, true},          {"dp3", Opcode::Dp3, 2, true, true},
    {"dp4", Opcode::Dp4, 2, true, true},          {"rsq", Opcode::Rsq, 1, true, false},
    {"rcp", Opcode::Rcp, 1, true, false},         {"min", Opcode::Min, 2, true, false},
    {"max", Opcode::Max, 2, true, false},         {"sge", Opcode::Sge, 2, true, false},
    {"slt", Opcode::Slt, 2, true, false},         {"exp", Opcode::Exp, 1, true, false},
    {"expp", Opcode::Expp, 1, true, false},       {"log", Opcode::Log, 1, true, false},
    {"logp", Opcode::Logp, 1, true, false},       {"lit", Opcode::Lit, 1, true, false},
    {"dst", Opcode::Dst, 2, true, false},         {"frc", Opcode::Frc, 1, true, false},
    {"m4x4", Opcode::M4x4, 2, true, false},       {"m4x3", Opcode::M4x3, 2, true, false},
    {"m3x4", Opcode::M3x4, 2, true, false},       {"m3x3", Opcode::M3x3, 2, true, false},
    {"m3x2", Opcode::M3x2, 2, true, false},       {"lrp", Opcode::Lrp, 3, false, true},
    {"cnd", Opcode::Cnd, 3, false, true},         {"cmp", Opcode::Cmp, 3, false, true},
    {"texld", Opcode::Texld, 1, false, true},     {"texcrd", Opcode::Texcrd, 1, false, true},
    {"texkill", Opcode::Texkill, 1, false, true}, {"phase", Opcode::Phase, -1, false, true},
    {"nop", Opcode::Nop, -1, true, true},
};

std::string lowered(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Carriage returns count as blanks here, so text with Windows line ends reads the same as text
// without them.
std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Non-negative decimal number filling the whole text; -1 otherwise.
int wholeNumber(const std::string& text) {
    // The limit of four characters keeps the value at 9999 or below, so the sum cannot overflow.
    // Empty text also gives -1, which callers catch with their range checks.
    if (text.empty() || text.size() > 4)
        return -1;
    int value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Colour and position letters are interchangeable, even mixed within one swizzle. The -1 for other
// characters must be caught before the result is used as a shift count or an index.
int component(char c) {
    switch (c) {
    case 'x':
    case 'r':
        return 0;
    case 'y':
    case 'g':
        return 1;
    case 'z':
    case 'b':
        return 2;
    case 'w':
    case 'a':
        return 3;
    default:
        return -1;
    }
}

class Assembler {
  public:
    Assembler(ShaderProgram& program, std::string& error) : program_(program), error_(error) {}

    bool run(const std::string& text) {
        std::istringstream lines(text);
        std::string raw;
        bool versionSeen = false;
        while (std::getline(lines, raw)) {
            // Counted before blank and comment lines are skipped, so messages match the line
            // numbers of the text passed in.
            ++line_;
            // When a marker is absent, find returns npos, the largest value. The minimum is
            // therefore the earlier marker, or npos, with which substr keeps the whole line.
            size_t comment = std::min(raw.find("//"), raw.find(';'));
            // Lowering the statement once makes the assembly case-insensitive, so every name table
            // in this file has to be in lower case: oPos is looked up as opos.
            std::string statement = lowered(trimmed(raw.substr(0, comment)));
            if (statement.empty())
                continue;
            if (!versionSeen) {
                if (!version(statement))
                    return false;
                versionSeen = true;
                continue;
            }
            if (!instruction(statement))
                return false;
        }
        // Reached when the text holds nothing but blanks and comments; any other first statement
        // has already gone through version().
        if (!versionSeen)
            return fail("no version line (vs.1.1 or ps.1.4)");
        return true;
    }

  private:
    // Returns false so that a check can report and leave in one statement. The line named is the
    // one being read.
    bool fail(const std::string& why) {
        error_ = "shader line " + std::to_string(line_) + ": " + why;
        return false;
    }

    bool pixel() const { return program_.kind == ShaderKind::Pixel; }

    bool version(const std::string& statement) {
        if (statement == "vs.1.1" || statement == "vs_1_1") {
            program_.kind = ShaderKind::Vertex;
            return true;
        }
        if (statement == "ps.1.4" || statement == "ps_1_4") {
            program_.kind = ShaderKind::Pixel;
            return true;
        }
        return fail("unsupported version '" + statement + "'");
    }

    // Assembles one statement. The record is built in a local and appended only after its operands
    // have been checked, so a rejected statement leaves no half-filled record in the code.
    bool instruction(std::string statement) {
        if (!statement.empty() && statement[0] == '+')
            statement = trimmed(statement.substr(1)); // co-issued: runs in order anyway
        // Only the first blank separates the name from the operands, which are then split at
        // commas. Blanks inside an operand survive, as in c[a0.x + 4].
        size_t space = statement.find_first_of(" \t");
        std::string name = statement.substr(0, space);
        std::string rest = space == std::string::npos ? "" : statement.substr(space);
        std::vector<std::string> operands;
        std::stringstream list(rest);
        std::string operand;
        while (std::getline(list, operand, ','))
            operands.push_back(trimmed(operand));
        if (operands.size() == 1 && operands[0].empty())
            operands.clear();
        // Has to come before the split at the underscore below, which would otherwise take the
        // usage name for an instruction modifier.
        if (name.compare(0, 4, "dcl_") == 0)
            return declaration(name.substr(4), operands);
        if (name == "def")
            return definition(operands);
        Instruction out;
        out.line = line_;
        std::string base = name;
        size_t underscore = name.find('_');
        if (underscore != std::string::npos) {
            // For mul_x2_sat the base is mul and the suffix text _x2_sat, with its leading
            // underscore kept because instructionModifiers steps from one underscore to the next.
            base = name.substr(0, underscore);
            if (!instructionModifiers(name.substr(underscore), out))
                return false;
        }
        const OpcodeInfo* info = nullptr;
        for (const OpcodeInfo& candidate : kOpcodes)
            if (base == candidate.name)
                info = &candidate;
        // An instruction that exists only for the other shader kind is reported just like an
        // unknown one.
        if (!info || !(pixel() ? info->pixel : info->vertex))
            return fail("unknown instruction '" + name + "'");
        if ((out.saturate || out.shift) && !pixel())
            return fail("instruction modifiers need a pixel shader: '" + name + "'");
        out.op = info->op;
        if (info->sources < 0) {
            if (!operands.empty())
                return fail("'" + base + "' takes no operands");
            return phaseMark(out);
        }
        // Leaves before the operand count below, which expects a destination in front of the
        // sources.
        if (out.op == Opcode::Texkill)
            return kill(operands, out);
        // The extra operand is the destination, so mad with its three sources needs four.
        int expected = info->sources + 1;
        if (static_cast<int>(operands.size()) != expected)
            return fail("'" + base + "' needs " + std::to_string(expected) + " operands, not " +
                        std::to_string(operands.size()));
        if (!destination(operands[0], out.dest))
            return false;
        out.sourceCount = info->sources;
        for (int i = 0; i < info->sources; ++i)
            if (!source(operands[static_cast<size_t>(i + 1)], out.src[static_cast<size_t>(i)]))
                return false;
        // Needs the destination and the source already resolved, since it judges them by register
        // file and records the stage from the destination index.
        if (!checkTexture(out))
            return false;
        program_.code.push_back(out);
        if (program_.code.size() > 256)
            return fail("too many instructions");
        return true;
    }

    // Walks the suffixes from left to right: in _x2_sat the first round takes x2 and sets shift 1,
    // the second takes sat. Saturation and shift combine, while a second shift replaces the first.
    bool instructionModifiers(const std::string& suffixes, Instruction& out) {
        size_t at = 0;
        while (at < suffixes.size()) {
            size_t next = suffixes.find('_', at + 1);
            std::string modifier =
                suffixes.substr(at + 1, next == std::string::npos ? next : next - at - 1);
            if (modifier == "sat")
                out.saturate = true;
            else if (modifier == "x2" || modifier == "x4" || modifier == "x8")
                out.shift = modifier == "x2" ? 1 : modifier == "x4" ? 2 : 3;
            else if (modifier == "d2" || modifier == "d4" || modifier == "d8")
                out.shift = modifier == "d2" ? -1 : modifier == "d4" ? -2 : -3;
            else
                return fail("unknown instruction modifier '_" + modifier + "'");
            at = next == std::string::npos ? suffixes.size() : next;
        }
        return true;
    }

    // texkill names the register it tests where others name their result.
    bool kill(const std::vector<std::string>& operands, Instruction& out) {
        if (operands.size() != 1)
            return fail("'texkill' needs 1 operand");
        out.sourceCount = 1;
        // Nothing is written, so the mask is emptied rather than left at its default of all four
        // components.
        out.dest.mask = 0;
        if (!source(operands[0], out.src[0]))
            return false;
        if (out.src[0].file != RegisterFile::TexCoord && out.src[0].file != RegisterFile::Temp)
            return fail("texkill tests a t or r register");
        program_.code.push_back(out);
        return true;
    }

    // Appends both phase and nop as records of their own. Only phase changes the assembler's
    // state, and it may appear once; from then on checkTexture lets texld take its coordinates
    // from an r register.
    bool phaseMark(Instruction& out) {
        if (out.op == Opcode::Phase) {
            if (phaseSeen_)
                return fail("a second phase");
            phaseSeen_ = true;
        }
        program_.code.push_back(out);
        return true;
    }

    bool declaration(const std::string& usageText, const std::vector<std::string>& operands) {
        if (pixel())
            return fail("declarations belong to vertex shaders");
        struct Usage {
            const char* name;
            InputUsage usage;
        };
        static const Usage kUsages[] = {{"position", InputUsage::Position},
                                        {"blendweight", InputUsage::BlendWeight},
                                        {"blendindices", InputUsage::BlendIndices},
                                        {"normal", InputUsage::Normal},
                                        {"color", InputUsage::Color},
                                        {"texcoord", InputUsage::TexCoord}};
        // Matches by prefix and reads what follows as the usage index: texcoord3 gives TexCoord
        // with 3, and a bare position gives 0. No name in the table begins with another, so the
        // order of the rows does not matter.
        for (const Usage& candidate : kUsages) {
            size_t length = std::strlen(candidate.name);
            if (usageText.compare(0, length, candidate.name) != 0)
                continue;
            std::string indexText = usageText.substr(length);
            int usageIndex = indexText.empty() ? 0 : wholeNumber(indexText);
            // Leaving the loop ends in the unknown declaration message, so texcoord8 is refused
            // there, as is a suffix that is not a number.
            if (usageIndex < 0 || usageIndex > 7)
                break;
            if (operands.size() != 1 || operands[0].size() < 2 || operands[0][0] != 'v')
                return fail("a declaration names one input register");
            int index = wholeNumber(operands[0].substr(1));
            if (index < 0 || index >= ShaderProgram::kVertexInputs)
                return fail("no input register '" + operands[0] + "'");
            // Stored by register number, so declaring the same register again replaces its earlier
            // usage.
            program_.inputs[static_cast<size_t>(index)] = {candidate.usage, usageIndex};
            return true;
        }
        return fail("unknown declaration 'dcl_" + usageText + "'");
    }

    bool definition(const std::vector<std::string>& operands) {
        if (!pixel())
            return fail("def belongs to pixel shaders");
        if (operands.size() != 5 || operands[0].size() < 2 || operands[0][0] != 'c')
            return fail("def needs a constant register and four values");
        int index = wholeNumber(operands[0].substr(1));
        if (index < 0 || index >= ShaderProgram::kPixelConstants)
            return fail("no constant register '" + operands[0] + "'");
        for (int i = 0; i < 4; ++i) {
            const std::string& text = operands[static_cast<size_t>(i + 1)];
            char* end = nullptr;
            float value = std::strtof(text.c_str(), &end);
            // strtof stops in front of a trailing f, so 0.5f is accepted as well as 0.5; other
            // text after the number is an error.
            if (text.empty() || (*end != '\0' && !(end[0] == 'f' && end[1] == '\0')))
                return fail("not a number '" + text + "'");
            program_.pixelConstants[static_cast<size_t>(index)][static_cast<size_t>(i)] = value;
        }
        // Set only once all four values have been read, so the flag never marks a register filled
        // in part.
        program_.pixelConstantDefined[static_cast<size_t>(index)] = true;
        return true;
    }

    // Register name (without modifiers or swizzle) into file and index.
    bool registerName(const std::string& text, RegisterFile& file, int& index, bool& relative,
                      bool writing) {
        relative = false;
        // One row per register family. A count of 0 means that the shader kind has no such
        // registers; the last two flags are seen from the shader's side, so outputs can be written
        // but not read.
        struct Named {
            const char* prefix;
            RegisterFile file;
            int vertexCount;
            int pixelCount;
            bool readable;
            bool writable;
        };
        static const Named kNamed[] = {
            {"opos", RegisterFile::OutPos, 1, 0, false, true},
            {"ofog", RegisterFile::OutFog, 1, 0, false, true},
            {"opts", RegisterFile::OutPoint, 1, 0, false, true},
            {"od", RegisterFile::OutColor, 2, 0, false, true},
            {"ot", RegisterFile::OutTex, ShaderProgram::kVertexTexOutputs, 0, false, true},
            {"r", RegisterFile::Temp, ShaderProgram::kVertexTemps, ShaderProgram::kPixelTemps, true,
             true},
            {"v", RegisterFile::Input, ShaderProgram::kVertexInputs, ShaderProgram::kPixelColors,
             true, false},
            {"c", RegisterFile::Const, ShaderProgram::kVertexConstants,
             ShaderProgram::kPixelConstants, true, false},
            {"a", RegisterFile::Address, 1, 0, false, true},
            {"t", RegisterFile::TexCoord, 0, ShaderProgram::kPixelTexCoords, true, false},
        };
        for (const Named& named : kNamed) {
            size_t length = std::strlen(named.prefix);
            if (text.compare(0, length, named.prefix) != 0)
                continue;
            std::string rest = text.substr(length);
            int count = pixel() ? named.pixelCount : named.vertexCount;
            // Ends in the unknown register message: t0 is unknown to a vertex shader, while c8 in
            // a pixel shader exists as a family but fails the range check below.
            if (count == 0)
                break;
            if (named.file == RegisterFile::Const && !rest.empty() && rest[0] == '[')
                return relativeConstant(rest, index, relative) && (file = named.file, true);
            // Position, fog and point size have a single register and may stand without a number,
            // which wholeNumber would reject as empty text. Other families must give one.
            index = (named.file == RegisterFile::OutPos || named.file == RegisterFile::OutFog ||
                     named.file == RegisterFile::OutPoint) &&
                            rest.empty()
                        ? 0
                        : wholeNumber(rest);
            if (index < 0 || index >= count)
                return fail("no register '" + text + "'");
            if (writing ? !named.writable : !named.readable)
                return fail(std::string("register '") + text +
                            (writing ? "' cannot be written" : "' cannot be read"));
            file = named.file;
            return true;
        }
        return fail("unknown register '" + text + "'");
    }

    // "[a0.x + n]", "[n + a0.x]", "[a0.x]" or "[n]" after c.
    bool relativeConstant(const std::string& text, int& index, bool& relative) {
        // The caller has seen the opening bracket, so the text is not empty and back() is valid. A
        // lone bracket fails here too, which keeps the length below from going under zero.
        if (pixel() || text.back() != ']')
            return fail("bad constant index 'c" + text + "'");
        std::string inside;
        for (char c : text.substr(1, text.size() - 2))
            if (c != ' ' && c != '\t')
                inside += c;
        // The parts may come in any order and the numbers add up: [a0.x + 4] sets relative with
        // index 4, and [2 + 3] gives index 5 without it.
        index = 0;
        std::stringstream parts(inside);
        std::string part;
        while (std::getline(parts, part, '+')) {
            if (part == "a0.x") {
                if (relative)
                    return fail("a0.x twice in 'c" + text + "'");
                relative = true;
            } else {
                int offset = wholeNumber(part);
                if (offset < 0)
                    return fail("bad constant index 'c" + text + "'");
                index += offset;
            }
        }
        // Checks the constant part alone. The value of a0.x is known only when the shader runs, so
        // the final register cannot be checked here.
        if (index >= ShaderProgram::kVertexConstants)
            return fail("no register 'c" + text + "'");
        return true;
    }

    bool destination(const std::string& text, DestOperand& out) {
        size_t dot = text.find('.');
        bool relative = false;
        if (!registerName(text.substr(0, dot), out.file, out.index, relative, true))
            return false;
        out.mask = 0xF;
        if (dot == std::string::npos)
            return addressMask(out, text);
        out.mask = 0;
        // Starting at -1 lets one comparison refuse both unknown letters, which are also -1, and
        // letters out of order or repeated. So xz gives mask 5, while zx and xx fail.
        int previous = -1;
        for (char c : text.substr(dot + 1)) {
            int k = component(c);
            if (k <= previous)
                return fail("bad write mask '" + text + "'");
            out.mask = static_cast<uint8_t>(out.mask | 1 << k);
            previous = k;
        }
        if (out.mask == 0)
            return fail("empty write mask '" + text + "'");
        return addressMask(out, text);
    }

    // A plain a0 carries the full mask and is refused as well, so the .x must be written out.
    bool addressMask(const DestOperand& out, const std::string& text) {
        if (out.file == RegisterFile::Address && out.mask != 1)
            return fail("only a0.x can be written: '" + text + "'");
        return true;
    }

    bool source(std::string text, SourceOperand& out) {
        // The complement and the negation exclude each other: whichever prefix comes first is
        // removed, and a second one would stay in the register name and fail there.
        if (text.compare(0, 2, "1-") == 0) {
            if (!pixel())
                return fail("the complement needs a pixel shader: '" + text + "'");
            out.complement = true;
            text = trimmed(text.substr(2));
        } else if (!text.empty() && text[0] == '-') {
            out.negate = true;
            text = trimmed(text.substr(1));
        }
        std::string swizzle;
        size_t bracketEnd = text.find(']');
        // Searching from the closing bracket skips the dot of a0.x, so c[a0.x + 1].y splits into
        // c[a0.x + 1] and y.
        size_t dot = text.find('.', bracketEnd == std::string::npos ? 0 : bracketEnd);
        std::string name = text;
        if (dot != std::string::npos) {
            swizzle = text.substr(dot + 1);
            name = text.substr(0, dot);
        }
        // Modifiers may stand after the register or after the swizzle.
        for (std::string* part : {&name, &swizzle}) {
            size_t underscore = part->find('_');
            if (underscore == std::string::npos)
                continue;
            std::string modifier = part->substr(underscore + 1);
            *part = part->substr(0, underscore);
            if (!pixel())
                return fail("source modifiers need a pixel shader: '" + text + "'");
            if (modifier == "bx2")
                out.modifier = SourceModifier::Bx2;
            else if (modifier == "bias")
                out.modifier = SourceModifier::Bias;
            else if (modifier == "x2")
                out.modifier = SourceModifier::X2;
            else
                return fail("unknown source modifier '_" + modifier + "'");
        }
        if (!registerName(name, out.file, out.index, out.relative, false))
            return false;
        // Without a dot the operand keeps its default swizzle, xyzw.
        if (dot == std::string::npos)
            return true;
        if (swizzle.empty() || swizzle.size() > 4)
            return fail("bad swizzle '" + text + "'");
        for (size_t i = 0; i < 4; ++i) {
            // A short swizzle repeats its last letter: x reads as xxxx and xy as xyyy.
            int k = component(swizzle[std::min(i, swizzle.size() - 1)]);
            if (k < 0)
                return fail("bad swizzle '" + text + "'");
            out.swizzle[i] = static_cast<uint8_t>(k);
        }
        return true;
    }

    // Checks the extra rules of texld and texcrd and lets other instructions pass. An r register
    // as coordinate source is accepted only for texld after phase; texcrd reads t registers
    // throughout.
    bool checkTexture(const Instruction& out) {
        if (out.op != Opcode::Texld && out.op != Opcode::Texcrd)
            return true;
        if (out.dest.file != RegisterFile::Temp)
            return fail("texture instructions write an r register");
        const SourceOperand& from = out.src[0];
        bool fromCoordinate = from.file == RegisterFile::TexCoord;
        bool fromTemp = from.file == RegisterFile::Temp && phaseSeen_ && out.op == Opcode::Texld;
        if (!fromCoordinate && !fromTemp)
            return fail(
                "texture coordinates come from a t register (or an r register after phase)");
        // The stage sampled is the number of the destination register, not that of the
        // coordinates: texld r2, t0 samples stage 2 and sets bit 2, which is the value 4.
        if (out.op == Opcode::Texld)
            program_.sampledStages |= 1u << out.dest.index;
        return true;
    }

    ShaderProgram& program_;
    std::string& error_;
    // These two belong to a single text, so each assembly needs a new Assembler.
    int line_ = 0;
    bool phaseSeen_ = false;
};

} // namespace

bool assembleShader(const std::string& text, ShaderProgram& program, std::string& error) {
    // Atomic, so assemblies on different threads still get different serials. The first one handed
    // out is 1, which leaves 0 for a program that was never assembled.
    static std::atomic<uint64_t> serials{0};
    // Clears whatever an earlier assembly left, as the assembler appends to the code and adds bits
    // to the stage set.
    program = ShaderProgram{};
    program.serial = ++serials;
    error.clear();
    return Assembler(program, error).run(text);
}
