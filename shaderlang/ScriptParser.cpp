/*
 * Reads a shader script word by word and fills script_ with its techniques, passes, constants,
 * textures, macros and render states. run hands each bracketed header to readHeader; the section
 * readers go on to the next header and rewind to it, so that run meets it in turn. techniqueCount
 * and pass_ form a cursor that says where blocks and render states are stored. Errors such as a
 * bad definition reject the script and end the loop, while a bad render state only marks the
 * states as invalid.
 */
#include "shaderlang/ScriptParser.h"

#include "shaderlang/Conditionals.h"
#include "shaderlang/Macros.h"
#include "shaderlang/RenderStates.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

struct NamedBit {
    const char* word;
    int bit;
};

const NamedBit kTechniqueWords[] = {{"MULTITEXTURE", kRequiresMultitexture},
                                    {"DOT3", kRequiresDot3},
                                    {"SHADERS", kRequiresShaders}};

const NamedBit kVertexFormatWords[] = {
    {"XYZ", kFormatXyz},           {"NORMAL", kFormatNormal}, {"DIFFUSE", kFormatDiffuse},
    {"SPECULAR", kFormatSpecular}, {"TEX0", kFormatTex0},     {"TEX1", kFormatTex1},
    {"TEX2", kFormatTex2},         {"BLEND", kFormatBlend},   {"MORPH", kFormatMorph}};

struct BlockHeader {
    const char* header;
    ShaderBlock block;
};

const BlockHeader kBlockHeaders[] = {{"[POSITION]", kBlockPosition}, {"[DIFFUSE]", kBlockDiffuse},
                                     {"[SPECULAR]", kBlockSpecular}, {"[MAPPING0]", kBlockMapping0},
                                     {"[MAPPING1]", kBlockMapping1}, {"[MAPPING2]", kBlockMapping2},
                                     {"[MAPPING3]", kBlockMapping3}, {"[MAPPING4]", kBlockMapping4},
                                     {"[SHADER]", kBlockPixelShader}};

// An unknown word gives 0, which changes nothing when the callers OR it into their flags.
template <std::size_t N> int bitOf(const NamedBit (&table)[N], const std::string& word) {
    for (const NamedBit& entry : table) {
        if (word == entry.word) {
            return entry.bit;
        }
    }
    return 0;
}

// "a,b,c,d" as four floats, missing or unreadable ones 0; false when a
// number is out of the float range.
bool readFourNumbers(const std::string& text, float values[4]) {
    // For "1,2" the second number ends at the text's size, 3, so start becomes 4 and the last two
    // values stay 0. An empty text gives four zeros.
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        values[i] = 0;
        if (start > text.size()) {
            continue;
        }
        std::size_t end = std::min(text.find(',', start), text.size());
        values[i] = std::strtof(text.substr(start, end - start).c_str(), nullptr);
        // strtof returns infinity on overflow, and it also accepts the words inf and nan, which
        // are turned away here as well.
        if (!std::isfinite(values[i])) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::string formatFour(const char* format, const float values[4]) {
    // The largest float has 39 digits before the point. With sign, point, four decimals, an f and
    // a comma that is 47 characters, or 188 for four numbers, so finite values fit.
    char text[256];
    std::snprintf(text, sizeof text, format, values[0], values[1], values[2], values[3]);
    return text;
}

// A decimal count of at most four digits, else -1.
int readCount(const std::string& text) {
    if (text.empty() || text.size() > 4 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return -1;
    }
    return std::atoi(text.c_str());
}

// The [PASSn] number of a header, or -1 when it is not one.
int passNumber(const std::string& header) {
    if (header.size() < 7 || header.compare(0, 5, "[PASS") != 0 || header.back() != ']') {
        return -1;
    }
    // [PASS12] has 8 characters, so 2 are taken from index 5. A number too long for readCount
    // becomes kMaxPasses, which makes readHeader report too many passes instead of ignoring the
    // header.
    std::string digits = header.substr(5, header.size() - 6);
    return digits.size() > 4 ? kMaxPasses : readCount(digits);
}

} // namespace

// Words outside a known section, including those under an unknown header, are read and dropped.
// The built-in constants come after the loop, so the script's own constants take the lower
// registers.
void ScriptParser::run() {
    for (std::string word = reader_.nextWord(); !word.empty() && !status_.rejected;
         word = reader_.nextWord()) {
        notePass();
        if (word[0] == '[') {
            readHeader(upperCase(word));
        }
    }
    if (!status_.rejected) {
        addBuiltInConstants();
    }
}

// The count is one past the highest pass number seen, so [PASS2] alone gives 3. Before the first
// [TECHNIQUE], max selects slot 0, which the first technique then uses too.
void ScriptParser::notePass() {
    ShaderTechnique& technique = script_.techniques[std::max(script_.techniqueCount - 1, 0)];
    technique.passCount = std::max(technique.passCount, pass_ + 1);
}

// The indexes stay in range because readHeader refuses pass numbers from kMaxPasses up and
// startTechnique refuses a technique beyond kMaxTechniques.
ShaderPass& ScriptParser::currentPass() {
    return script_.techniques[std::max(script_.techniqueCount - 1, 0)].passes[pass_];
}

// An empty result means that the section is over, at the end of the script or before a header. The
// header is put back for run to read.
std::string ScriptParser::sectionWord() {
    std::size_t start = reader_.position();
    std::string word = reader_.nextWord();
    if (!word.empty() && word[0] == '[') {
        reader_.rewind(start);
        return {};
    }
    if (!word.empty()) {
        notePass();
    }
    return word;
}

void ScriptParser::readHeader(const std::string& header) {
    for (const BlockHeader& entry : kBlockHeaders) {
        if (header == entry.header) {
            readBlock(entry.block);
            return;
        }
    }
    int pass = passNumber(header);
    if (pass >= kMaxPasses) {
        status_.reject("Error: more than " + std::to_string(kMaxPasses) + " passes: " + header);
    } else if (pass >= 0) {
        pass_ = pass;
        notePass();
    } else if (header == "[TECHNIQUE]") {
        startTechnique();
    } else if (header == "[VERTEXFORMAT]") {
        readVertexFormat();
    } else if (header == "[DEFINES]") {
        readDefines();
    } else if (header == "[MACROS]") {
        readMacros();
    } else if (header == "[RENDER_STATE]") {
        readRenderStates();
    }
}

void ScriptParser::startTechnique() {
    if (script_.techniqueCount == kMaxTechniques) {
        status_.reject("Error: more than " + std::to_string(kMaxTechniques) + " techniques");
        return;
    }
    // Each technique numbers its passes afresh, so a technique never takes
    // over the pass count of the one before it.
    ++script_.techniqueCount;
    pass_ = 0;
    notePass();
    ShaderTechnique& technique = script_.techniques[script_.techniqueCount - 1];
    for (std::string word = sectionWord(); !word.empty(); word = sectionWord()) {
        technique.requirements |= bitOf(kTechniqueWords, upperCase(word));
    }
}

// The format belongs to the whole script, not to a technique, so several sections add up their
// bits.
void ScriptParser::readVertexFormat() {
    for (std::string word = sectionWord(); !word.empty(); word = sectionWord()) {
        script_.vertexFormat |= bitOf(kVertexFormatWords, upperCase(word));
    }
}

void ScriptParser::readDefines() {
    for (std::string word = sectionWord(); !word.empty() && !status_.rejected;
         word = sectionWord()) {
        std::string type = upperCase(word);
        if (type == "MATRIX" || type == "VECTOR" || type == "DWORD" || type == "CONST" ||
            type == "PSCONST" || type == "TEXTURE") {
            define(type, reader_.nextStatement());
        }
    }
}

bool ScriptParser::acceptName(const std::string& name) {
    if (name.empty() || name.size() > kMaxOperandLength) {
        status_.reject("Error: definition name empty or longer than " +
                       std::to_string(kMaxOperandLength) + " characters: '" +
                       name.substr(0, kMaxOperandLength) + "'");
        return false;
    }
    return true;
}

void ScriptParser::define(const std::string& type, const std::string& statement) {
    // Without an '=' find returns npos, and the name is the whole statement.
    std::string name = statement.substr(0, statement.find('='));
    if (type == "MATRIX") {
        defineVertexConstants(statement, VertexConstantKind::Matrix);
    } else if (type == "VECTOR") {
        defineVertexConstants(statement, VertexConstantKind::Vector);
    } else if (type == "DWORD") {
        if (acceptName(statement)) {
            addVertexConstant(statement, VertexConstantKind::Dword, {});
        }
    } else if (type == "TEXTURE") {
        if (static_cast<int>(script_.textures.size()) == kMaxTextures) {
            status_.reject("Error: more than " + std::to_string(kMaxTextures) + " textures");
        } else if (acceptName(name)) {
            script_.textures.push_back(name);
        }
    } else if (acceptName(name)) {
        float values[4];
        std::size_t equals = statement.find('=');
        // CONST c=1,0.5 is stored as 1.0000f,0.5000f,0.0000f,0.0000f; PSCONST stores the same
        // numbers without the f. A definition without '=' gets four zeros.
        if (!readFourNumbers(equals == std::string::npos ? "" : statement.substr(equals + 1),
                             values)) {
            status_.reject("Error: constant value out of range: '" + name + "'");
        } else if (type == "CONST") {
            addVertexConstant(name, VertexConstantKind::Vector,
                              formatFour("%2.4ff,%2.4ff,%2.4ff,%2.4ff", values));
        } else if (static_cast<int>(script_.pixelConstants.size()) == kMaxPixelConstants) {
            status_.reject("Error: more than " + std::to_string(kMaxPixelConstants) +
                           " pixel constants");
        } else {
            script_.pixelConstants.push_back({name, formatFour("%2.4f,%2.4f,%2.4f,%2.4f", values)});
        }
    }
}

// MATRIX bone[3] defines bone0, bone1 and bone2 one after the other, and bone[0] defines nothing.
// Without a bracket the whole statement is one name.
void ScriptParser::defineVertexConstants(const std::string& statement, VertexConstantKind kind) {
    std::size_t bracket = statement.find('[');
    if (bracket == std::string::npos) {
        if (acceptName(statement)) {
            addVertexConstant(statement, kind, {});
        }
        return;
    }
    std::string name = statement.substr(0, bracket);
    std::size_t close = statement.find(']', bracket);
    int count = readCount(statement.substr(bracket + 1, close - bracket - 1));
    if (count < 0) {
        status_.reject("Error: bad array size in '" + statement.substr(0, kMaxOperandLength) + "'");
        return;
    }
    // Testing for rejection ends a large count as soon as the registers run out, instead of after
    // up to 9999 failures.
    for (int i = 0; i < count && !status_.rejected; ++i) {
        std::string element = name + std::to_string(i);
        if (acceptName(element)) {
            addVertexConstant(element, kind, {});
        }
    }
}

// Registers are handed out in order of definition, each constant starting where the one before it
// ended. nextRegister moves on only after the limit test, so a constant that does not fit takes no
// registers.
void ScriptParser::addVertexConstant(const std::string& name, VertexConstantKind kind,
                                     const std::string& value) {
    VertexConstant constant;
    constant.name = name;
    constant.kind = kind;
    constant.firstRegister = script_.nextRegister;
    constant.value = value;
    constant.hasValue = !value.empty();
    if (script_.nextRegister + constant.registerCount() > kVertexRegisters) {
        status_.reject("Error: more than " + std::to_string(kVertexRegisters) +
                       " vertex constant registers at '" + name + "'");
        return;
    }
    script_.nextRegister += constant.registerCount();
    script_.vertexConstants.push_back(std::move(constant));
}

void ScriptParser::addBuiltInConstants() {
    struct BuiltIn {
        const char* name;
        float values[4];
    };
    // The intrinsics address these by name and component, so both are fixed: trigo_mod holds pi,
    // 1/(2*pi), 2*pi and 3*pi/2 in that order. The divisions need the f suffix, as 1 / 6 on
    // integers would be 0.
    static const BuiltIn kBuiltIns[] = {
        {"trigo_mod", {3.14159274f, 0.159154937f, 6.28318548f, 4.71238899f}},
        {"trigo_cst", {0, 1.57079637f, 1, 3.14159274f}},
        {"trigo_cst2", {1.0f / 6, 1.0f / 120, 0.000198413f, 0}},
        {"trigo_cst3", {1.0f / 3, 2.0f / 15, 0.0539682545f, 0}},
        {"trigo_cst4", {-1.0f / 3, 0.2f, -1.0f / 7, 0}},
        {"multipliers1", {2, 3, 4, 5}},
        {"multipliers2", {6, 7, 8, 9}},
    };
    for (const BuiltIn& builtIn : kBuiltIns) {
        // Four decimals are kept, so 0.159154937 is written as 0.1592f.
        addVertexConstant(builtIn.name, VertexConstantKind::Vector,
                          formatFour("%2.4ff,%2.4ff,%2.4ff,%2.4ff", builtIn.values));
    }
}

// Statements up to the next header are joined by ';', without the empty ones, and then rewritten.
// The block is stored only if that succeeds, and a second block of the same kind replaces the
// first one in its pass.
void ScriptParser::readBlock(ShaderBlock block) {
    std::string statements;
    while (!reader_.atEnd()) {
        std::size_t start = reader_.position();
        std::string statement = reader_.nextStatement();
        if (!statement.empty() && statement[0] == '[') {
            reader_.rewind(start);
            break;
        }
        if (statement.size() > kMaxStatementLength) {
            status_.reject("Error: statement longer than " + std::to_string(kMaxStatementLength) +
                           " characters: '" + statement.substr(0, kMaxOperandLength) + "...'");
            return;
        }
        if (!statement.empty()) {
            statements += (statements.empty() ? "" : ";") + statement;
        }
        if (statements.size() > kMaxBlockLength) {
            break;
        }
    }
    std::string lines;
    std::string error;
    if (!rewriteConditionals(statements, lines, error)) {
        status_.reject(error);
        return;
    }
    currentPass().blocks[block] = lines;
}

void ScriptParser::readMacros() {
    std::string text;
    while (!reader_.atEnd() && text.size() <= kMaxBlockLength) {
        std::size_t start = reader_.position();
        // Reading goes by line because macro bodies can contain ';' themselves. Line ends become
        // ';' as well, which defineMacros treats as one more separator.
        std::string line = reader_.nextLine();
        if (!line.empty() && line[0] == '[') {
            reader_.rewind(start);
            break;
        }
        if (!line.empty()) {
            text += (text.empty() ? "" : ";") + line;
        }
    }
    std::string error;
    if (!defineMacros(text, script_.macros, error)) {
        status_.reject(error);
    }
}

// Parsing goes on after this kind of error. Each call overwrites the message, so the last bad word
// is the one reported.
void ScriptParser::renderStateError(const std::string& word) {
    status_.error = "Error: RS:'" + word + "'";
    status_.renderStatesValid = false;
}

void ScriptParser::readRenderStates() {
    // The record is built aside and stored whole. A bad section leaves the pass's earlier record
    // as it was, and a good second section replaces that record instead of adding to it.
    RenderStateRecord record;
    for (std::string word = sectionWord(); !word.empty(); word = sectionWord()) {
        std::string keyword = upperCase(word);
        // TEXTURECOORDINATE[0] does not contain TEXTURE[ with its bracket, so it goes on to the
        // state table below.
        if (keyword.find("TEXTURE[") != std::string::npos) {
            int stage = -1;
            if (keyword.compare(0, 8, "TEXTURE[") == 0 && keyword.back() == ']') {
                stage = readCount(keyword.substr(8, keyword.size() - 9));
            }
            if (stage < 0 || stage >= kMaxTextures) {
                renderStateError(word);
                continue;
            }
            std::string name = sectionWord();
            // Names match regardless of case and the first match wins. The texture must have been
            // defined earlier in the script, since the search covers only what is read so far.
            auto found = std::find_if(
                script_.textures.begin(), script_.textures.end(),
                [&](const std::string& texture) { return upperCase(texture) == upperCase(name); });
            if (name.empty() || found == script_.textures.end()) {
                renderStateError(name.empty() ? word : name);
                continue;
            }
            record.textures[stage] = static_cast<int>(found - script_.textures.begin());
            continue;
        }
        int entry = renderStateEntry(keyword);
        // An unknown keyword is no error. The word after it is then tried as a keyword in its
        // turn.
        if (entry < 0) {
            continue;
        }
        std::string valueWord = sectionWord();
        int value = renderStateValue(upperCase(valueWord));
        if (value < 0) {
            // A keyword that ends its section has no value word, so the message names the keyword
            // instead.
            renderStateError(valueWord.empty() ? word : valueWord);
            continue;
        }
        record.states[entry] = value;
    }
    // No method here sets the flag back to true, so after one bad word the later sections are not
    // stored either.
    if (status_.renderStatesValid) {
        currentPass().renderStates = record;
    }
}
