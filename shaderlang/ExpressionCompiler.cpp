/*
 * Translates statements to assembly by recursive descent on the text itself, with no syntax tree.
 * compileBlock hands each assignment to compileStatement, and compileExpression splits the right
 * side at its loosest operator and recurses, emitting instructions as the parts return. Names
 * become registers through resolveOperand and lookup, while macros are expanded in place by
 * compiling their bodies. Named variables take the low registers and temporaries the ones above,
 * starting over with each statement. A begin call must come before the blocks of each shader, and
 * the first error turns later emits into no-ops.
 */
#include "shaderlang/ExpressionCompiler.h"

#include "shaderlang/ShaderText.h"

#include <algorithm>
#include <cstring>

namespace {

// Enough for any program the shader models can run; beyond it a script is
// runaway macro recursion or garbage.
constexpr int kMaxMacroDepth = 16;
// The depth limit alone would not bound the work: a macro that calls itself twice could reach
// 65535 expansions within 16 levels. The count is never reset, so both shaders of a pass draw on
// it.
constexpr int kMaxMacroExpansions = 4096;
constexpr std::size_t kMaxShaderLines = 8192;

struct FixedName {
    const char* name;
    const char* reg;
};

// Outputs and pixel inputs first, then the vertex inputs.
const FixedName kFixedNames[] = {
    {"oPos", "oPos"},     {"oDiffuse", "oD0"},  {"oSpecular", "oD1"}, {"oTexture0", "oT0"},
    {"oTexture1", "oT1"}, {"oTexture2", "oT2"}, {"oTexture3", "oT3"}, {"oTexture4", "oT4"},
    {"Diffuse", "v0"},    {"Specular", "v1"},   {"Tex0", "t0"},       {"Tex1", "t1"},
    {"Tex2", "t2"},       {"Tex3", "t3"},       {"Tex4", "t4"},       {"Address", "a0.x"},
    {"iPos", "v0"},       {"iPos2", "v1"},      {"iWeights", "v1"},   {"iWIndices", "v2"},
    {"iNorm", "v3"},      {"iNorm2", "v4"},     {"iDiffuse", "v5"},   {"iSpecular", "v6"},
    {"iTexture0", "v7"},  {"iTexture1", "v8"},  {"iTexture2", "v9"},
};

// Indexed by digit minus 2, so 2 is multipliers1.x and 9 is multipliers2.w. The order of the
// entries matters.
const char* const kDigitConstants[] = {"multipliers1.x", "multipliers1.y", "multipliers1.z",
                                       "multipliers1.w", "multipliers2.x", "multipliers2.y",
                                       "multipliers2.z", "multipliers2.w"};

// Empty lines are kept: an empty text gives one empty line, and a final newline adds one. Callers
// have to skip them.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool isOperatorOrOpening(char c) {
    return std::strchr("+-*/|^(,[", c) != nullptr;
}

// Whether the + or - at i joins two terms. A sign does not: one that opens
// the text (also the "-" of a leading "1-") or follows another operator,
// where the left text could not stand alone. After an operator, "1-" is a
// term 1 and a minus: a*1-b is (a*1)-b.
bool isAdditiveOperator(const std::string& e, std::size_t i) {
    if (i == 0 || isOperatorOrOpening(e[i - 1])) {
        return false;
    }
    return !(e[i] == '-' && i == 1 && e[0] == '1');
}

// The first operator of the set with balanced texts on both sides, or npos.
std::size_t findSplit(const std::string& e, const char* operators, bool additive) {
    // The totals reject text whose brackets do not pair up. With the totals at zero, a balanced
    // left side implies a balanced right side. In (a+b)*c the + sits at depth 1 and is passed
    // over, while the * is found at depth 0.
    int totalParentheses = 0;
    int totalBrackets = 0;
    for (char c : e) {
        totalParentheses += (c == '(') - (c == ')');
        totalBrackets += (c == '[') - (c == ']');
    }
    int parentheses = 0;
    int brackets = 0;
    for (std::size_t i = 0; i < e.size(); ++i) {
        char c = e[i];
        bool balanced =
            parentheses == 0 && brackets == 0 && totalParentheses == 0 && totalBrackets == 0;
        if (balanced && std::strchr(operators, c) && (!additive || isAdditiveOperator(e, i))) {
            return i;
        }
        parentheses += (c == '(') - (c == ')');
        brackets += (c == '[') - (c == ']');
    }
    return std::string::npos;
}

// The limit of four digits keeps std::stoi within range. A longer number is treated as a computed
// index.
bool isIndexNumber(const std::string& text) {
    return !text.empty() && text.size() <= 4 &&
           text.find_first_not_of("0123456789") == std::string::npos;
}

} // namespace

// Only the first message is kept, since later ones may merely follow from it.
void ExpressionCompiler::fail(const std::string& message) {
    if (error_.empty()) {
        error_ = "Error: " + message;
    }
}

void ExpressionCompiler::emit(const std::string& opcode,
                              std::initializer_list<std::string> operands) {
    if (failed()) {
        return;
    }
    // body_ belongs to the caller and may already hold other lines, which count towards the limit
    // as well.
    if (body_.size() >= kMaxShaderLines) {
        fail("shader longer than " + std::to_string(kMaxShaderLines) + " lines");
        return;
    }
    std::string line = opcode;
    const char* separator = " ";
    for (const std::string& op : operands) {
        line += separator;
        line += op;
        separator = ",";
    }
    body_.push_back(std::move(line));
}

// Takes a whole register even when only .x is asked for. The high-water mark survives resets of
// the counter, and expandMacro relies on it to learn how many registers a body used.
std::string ExpressionCompiler::newTemporary(bool componentX) {
    std::string reg = "r" + std::to_string(temporaryCounter_++);
    temporaryHighWater_ = std::max(temporaryHighWater_, temporaryCounter_);
    return componentX ? reg + ".x" : reg;
}

void ExpressionCompiler::beginVertexShader() {
    variables_.clear();
    pixelMode_ = false;
}

void ExpressionCompiler::beginPixelShader() {
    variables_.clear();
    pixelMode_ = true;
    phase_ = false;
    // With the table just cleared, Out becomes the first variable and so gets r0, the register
    // that ps.1.4 outputs as the pixel's colour. Temporaries then start at r1.
    resolveOperand("Out");
    temporaryCounter_ = static_cast<int>(variables_.size());
}

void ExpressionCompiler::compileBlock(const std::string& block) {
    std::vector<std::string> statements = splitLines(block);
    // Destinations become variables in statement order before any line.
    for (const std::string& statement : statements) {
        std::size_t equals = statement.find('=');
        if (equals != std::string::npos) {
            // Registers of variables are numbered by table size, and temporaries start right above
            // them. In a vertex shader assigning a and then b, these take r0 and r1 and
            // temporaries begin at r2. A variable created later could land on a temporary still in
            // use, hence the separate first loop.
            temporaryCounter_ = static_cast<int>(variables_.size());
            resolveOperand(statement.substr(0, equals));
        }
    }
    for (const std::string& statement : statements) {
        if (failed()) {
            return;
        }
        if (statement.find('=') != std::string::npos) {
            // Apart from assignments, phase is the one statement that produces a line; others,
            // empty ones included, are skipped.
            compileStatement(statement);
        } else if (statement == "phase") {
            emit("phase", {});
        }
    }
}

void ExpressionCompiler::compileStatement(const std::string& statement) {
    std::size_t equals = statement.find('=');
    std::string destination = resolveOperand(statement.substr(0, equals));
    // Each statement may reuse the temporaries of the one before, because nothing but named
    // registers outlives a statement. Inside a macro the base is higher, to spare the caller's
    // temporaries and the macro's own names.
    temporaryCounter_ = macroDepth_ > 0 ? macroStatementBase_ : static_cast<int>(variables_.size());
    if (macroDepth_ == 0) {
        // Left alone inside macros, so it keeps naming the register of the outer statement while a
        // macro body compiles.
        statementDestination_ = registerBase(destination);
    }
    std::string result = compileExpression(statement.substr(equals + 1), destination);
    // The value need not end up in the destination. For a=b no instruction is emitted and the
    // register of b comes back, so the mov does the copy; for a=b+c the add already writes to a.
    if (result != destination) {
        emit("mov", {destination, result});
    }
    // The destination may have moved while its own statement compiled.
    for (NamedRegister& variable : variables_) {
        if (variable.reg == registerBase(destination)) {
            variable.written = true;
        }
    }
}

std::string ExpressionCompiler::operand(const std::string& text, bool componentX) {
    if (isSimple(text)) {
        return resolveOperand(text);
    }
    return compileExpression(text, newTemporary(componentX));
}

// Like operand, but reuses a temporary the caller already holds. The value may still come back in
// another register, so use the returned text and not the temporary.
std::string ExpressionCompiler::operandInto(const std::string& text, const std::string& temporary) {
    return isSimple(text) ? resolveOperand(text) : compileExpression(text, temporary);
}

// Tries the loosest binding first: sums, then a leading sign, then products, then calls and plain
// operands. In a+b*c the split at + leaves b*c whole, so it is computed before the addition. The
// returned register may differ from d, and callers must check.
std::string ExpressionCompiler::compileExpression(const std::string& e, const std::string& d) {
    if (failed() || e.empty()) {
        return "null";
    }
    // The first parenthesis must close at the very end. In (a)*(b) it closes earlier, so nothing
    // is stripped.
    if (e[0] == '(' && matchingClose(e, 0) == e.size() - 1) {
        return compileExpression(e.substr(1, e.size() - 2), d);
    }
    if (e.find_first_of("+-^*/|") != std::string::npos) {
        if (std::optional<std::string> sum = additiveSplit(e, d)) {
            return *sum;
        }
        // A leading sign covers the whole first term: -a*b is -(a*b) and
        // 1-a*b is 1-(a*b).
        if (std::size_t prefix = unaryPrefixLength(e)) {
            // The sign is not an instruction but stays as a prefix on the returned register, such
            // as -r3. The term goes to a fresh temporary, and the caller's comparison with its
            // destination then leads to a mov that applies the sign.
            return e.substr(0, prefix) + compileExpression(e.substr(prefix), newTemporary());
        }
        if (std::optional<std::string> product = multiplicativeSplit(e, d)) {
            return *product;
        }
    }
    std::string result;
    // Intrinsics come before macros, so a macro is reached only if no intrinsic claims the text.
    if (expandIntrinsic(e, d, result)) {
        return result;
    }
    std::size_t open = e.find('(');
    if (open != std::string::npos) {
        std::string name = e.substr(0, open);
        for (const ShaderMacro& macro : script_.macros) {
            if (macro.name == name) {
                std::size_t close = matchingClose(e, open);
                return expandMacro(macro, e.substr(open + 1, close == std::string::npos
                                                                 ? std::string::npos
                                                                 : close - open - 1));
            }
        }
    }
    // Digits 2 to 9 are read from constant registers, as instructions take no literal numbers: 5
    // becomes multipliers1.w.
    if (e.size() == 1 && e[0] >= '2' && e[0] <= '9') {
        return resolveOperand(kDigitConstants[e[0] - '2']);
    }
    return resolveOperand(e);
}

std::optional<std::string> ExpressionCompiler::additiveSplit(const std::string& e,
                                                             const std::string& d) {
    std::size_t split = findSplit(e, "+-", true);
    if (split == std::string::npos) {
        return std::nullopt;
    }
    // When the destination names components, the temporaries are limited to .x as well.
    bool componentX = d.find('.') != std::string::npos;
    std::string left = e.substr(0, split);
    std::string right = e.substr(split + 1);
    const char* opcode = e[split] == '+' ? "add" : "sub";
    // A single simple term on the right needs no sum register, so the result goes directly into d.
    if (isSimple(right)) {
        std::string leftOperand = operand(left, componentX);
        emit(opcode, {d, leftOperand, resolveOperand(right)});
        return d;
    }
    // A chain: a sum register S fed term by term, each compiled into A.
    std::string termTemporary = newTemporary(componentX);
    std::string sum = newTemporary(componentX);
    // For a*b-c*d+e with A in r4 and S in r5: mul r4,a,b; mov r5,r4; mul r4,c,d; sub r5,r5,r4; add
    // r5,r5,e. Working from left to right keeps a-b+c as (a-b)+c, where splitting off the right
    // side whole would give a-(b+c).
    emit("mov", {sum, operandInto(left, termTemporary)});
    int noted = temporaryCounter_;
    std::string rest = right;
    while (!failed()) {
        std::size_t next = findSplit(rest, "+-", true);
        std::string term = operandInto(rest.substr(0, next), termTemporary);
        // Frees the temporaries of this term for the next one. A and S lie below the noted mark
        // and are kept.
        temporaryCounter_ = noted;
        emit(opcode, {sum, sum, term});
        if (next == std::string::npos) {
            break;
        }
        opcode = rest[next] == '+' ? "add" : "sub";
        rest = rest.substr(next + 1);
    }
    return sum;
}

std::optional<std::string> ExpressionCompiler::multiplicativeSplit(const std::string& e,
                                                                   const std::string& d) {
    std::size_t split = findSplit(e, "*/|^", false);
    if (split == std::string::npos) {
        return std::nullopt;
    }
    std::string left = e.substr(0, split);
    std::string right = e.substr(split + 1);
    char op = e[split];
    // A 4 or 3 in front of the right operand selects a matrix product: v*4m transforms v by the
    // matrix m, and the digit is cut off before the name is resolved.
    if (op == '*' && (right.compare(0, 1, "4") == 0 || right.compare(0, 1, "3") == 0)) {
        std::string a = operand(left);
        std::string matrix = resolveOperand(right.substr(1));
        // The matrix macros may not write the register they read.
        std::string x = d == a ? newTemporary() : d;
        if (right[0] == '4') {
            emit("m4x4", {x, a, matrix});
        } else {
            emit("m3x3", {x, a, matrix});
            // m3x3 computes only x, y and z, so w has to be filled separately.
            emit("mov", {x + ".w", resolveOperand("trigo_cst") + ".x"});
        }
        return x;
    }
    std::string a = operand(left);
    std::string b = operand(right);
    switch (op) {
    // There is no divide instruction, so a/b is computed as a times the reciprocal of b. rcp works
    // on a single component, here w.
    case '/': {
        std::string t = newTemporary();
        emit("rcp", {t, swizzled(b, "w")});
        emit("mul", {d, a, t});
        return d;
    }
    case '*':
        emit("mul", {d, a, b});
        return d;
    case '|':
        emit("dp3", {d, a, b});
        return d;
    // The ^ operator is the cross product, a.yzx*b.zxy - a.zxy*b.yzx. For a=(1,0,0) and b=(0,1,0)
    // the mul gives (0,0,1), the mad subtracts zero, and the result is (0,0,1). A fresh register
    // is used when d is also an operand.
    default: {
        std::string t = newTemporary();
        emit("mul", {t, swizzled(a, "yzxw"), swizzled(b, "zxyw")});
        std::string x = d == a || d == b ? newTemporary() : d;
        emit("mad", {x, negated(swizzled(a, "zxyw")), swizzled(b, "yzxw"), t});
        return x;
    }
    }
}

ExpressionCompiler::Lookup ExpressionCompiler::lookup(const std::string& name) {
    auto find = [&](const std::vector<NamedRegister>& table) -> const NamedRegister* {
        for (const NamedRegister& entry : table) {
            if (entry.name == name) {
                return &entry;
            }
        }
        return nullptr;
    };
    // The search runs from the innermost scope outwards: names of the current macro, then shader
    // variables, constants and fixed registers. A name found nowhere is created, so lookup always
    // returns a register.
    if (macroDepth_ > 0) {
        if (const NamedRegister* entry = find(macroTemporaries_)) {
            return {entry->reg};
        }
    }
    if (const NamedRegister* entry = find(variables_)) {
        return {entry->reg};
    }
    if (!pixelMode_ || macroDepth_ > 0) {
        for (const VertexConstant& constant : script_.vertexConstants) {
            if (constant.name == name) {
                // The register number is also returned on its own, because resolveOperand needs it
                // to build an address relative to a0.x.
                return {"c" + std::to_string(constant.firstRegister), constant.firstRegister};
            }
        }
    } else {
        for (std::size_t i = 0; i < script_.pixelConstants.size(); ++i) {
            if (script_.pixelConstants[i].name == name) {
                return {"c" + std::to_string(i)};
            }
        }
    }
    // Assigning to oPos finds its fixed register here, so no variable is created for it.
    for (const FixedName& fixed : kFixedNames) {
        if (name == fixed.name) {
            return {fixed.reg};
        }
    }
    if (macroDepth_ > 0) {
        // An unknown name in a macro becomes a temporary of that expansion. ifelse is pinned to
        // r11, the last temporary of vs.1.1, so nested expansions share it.
        std::string reg = name == "ifelse" ? "r11" : newTemporary();
        macroTemporaries_.push_back({name, reg});
        return {reg};
    }
    std::string reg = "r" + std::to_string(variables_.size());
    variables_.push_back({name, reg});
    return {reg};
}

std::string ExpressionCompiler::resolveOperand(const std::string& text) {
    if (failed()) {
        return "null";
    }
    // Takes the text apart into sign, name, index and components, then puts it together again
    // around the register. For -m[3].x these are -, m, 3 and .x.
    std::size_t prefixLength = unaryPrefixLength(text);
    std::string name = text.substr(prefixLength);
    std::string components;
    std::string index;
    std::size_t bracket = name.find('[');
    if (bracket != std::string::npos) {
        std::size_t close = matchingClose(name, bracket);
        index = name.substr(bracket + 1,
                            close == std::string::npos ? std::string::npos : close - bracket - 1);
        std::string after = close == std::string::npos ? "" : name.substr(close + 1);
        std::size_t dot = after.find('.');
        components = dot == std::string::npos ? "" : after.substr(dot);
        name.erase(bracket);
    } else if (std::size_t dot = name.find('.'); dot != std::string::npos) {
        components = name.substr(dot);
        name.erase(dot);
    }
    if (name.empty()) {
        return text.substr(0, prefixLength) + "null" + components;
    }
    if (name.size() > kMaxOperandLength) {
        fail("name longer than " + std::to_string(kMaxOperandLength) + " characters: '" +
             name.substr(0, kMaxOperandLength) + "...'");
        return "null";
    }
    bool computedIndex = false;
    if (bracket != std::string::npos) {
        // Array elements are separate names with the number appended: m[3] looks up m3. The round
        // trip through an integer drops leading zeros, so m[03] is m3 too.
        if (isIndexNumber(index)) {
            name += std::to_string(std::stoi(index));
        } else {
            // A computed index is loaded into a0.x and applied to element 0. If m0 is a vertex
            // constant at register 20, m[i] becomes c[20+a0.x].
            std::string indexRegister = compileExpression(index, newTemporary());
            emit("mov", {"a0.x", indexRegister});
            name += "0";
            computedIndex = true;
        }
    }
    Lookup found = lookup(name);
    std::string reg = computedIndex && found.vertexParameterRegister >= 0
                          ? "c[" + std::to_string(found.vertexParameterRegister) + "+a0.x]"
                          : found.reg;
    std::string result = text.substr(0, prefixLength) + reg + components;
    // Checked again because the register text and components may be longer than the name was.
    if (result.size() > kMaxOperandLength) {
        fail("operand longer than " + std::to_string(kMaxOperandLength) + " characters: '" +
             result.substr(0, kMaxOperandLength) + "...'");
        return "null";
    }
    return result;
}

std::string ExpressionCompiler::expandMacro(const ShaderMacro& macro, const std::string& argument) {
    if (macroDepth_ >= kMaxMacroDepth || ++macroExpansions_ > kMaxMacroExpansions) {
        fail("macro calls nested or repeated too often at '" + macro.name + "'");
        return "null";
    }
    // The argument belongs to the caller, so it is read before the macro's
    // own names come into scope.
    std::string argumentRegister = argument.empty() ? "" : operand(argument);
    // Hides the names of an enclosing macro from this body, while shader variables stay visible.
    // The clear is needed because a moved-from vector has no guaranteed content.
    std::vector<NamedRegister> callerTemporaries = std::move(macroTemporaries_);
    macroTemporaries_.clear();
    int callerStatementBase = macroStatementBase_;
    int callerHighWater = temporaryHighWater_;
    // Lowered so that it measures this expansion alone. If the caller stands at 5 and the body
    // uses r5 to r8, the mark ends at 9 and the caller goes on with r9.
    temporaryHighWater_ = temporaryCounter_;
    ++macroDepth_;

    // The parameter is always the macro's own: a caller variable of the same
    // name must not receive the argument.
    if (!macro.parameter.empty()) {
        std::string parameter = newTemporary();
        macroTemporaries_.push_back({macro.parameter, parameter});
        if (!argumentRegister.empty()) {
            emit("mov", {parameter, argumentRegister});
        }
    }
    std::vector<std::string> statements = splitLines(macro.body);
    // The body's names take their registers before its expressions take any
    // temporary, so the two never share one.
    for (const std::string& statement : statements) {
        std::size_t equals = statement.find('=');
        if (equals != std::string::npos) {
            resolveOperand(statement.substr(0, equals));
        }
    }
    macroStatementBase_ = temporaryCounter_;
    std::string result;
    for (const std::string& statement : statements) {
        if (statement.find('=') != std::string::npos) {
            compileStatement(statement);
        } else if (!statement.empty()) {
            // A statement without = names the result, and the last such statement wins.
            temporaryCounter_ = macroStatementBase_;
            result = operand(statement);
        }
    }

    --macroDepth_;
    macroTemporaries_ = std::move(callerTemporaries);
    macroStatementBase_ = callerStatementBase;
    // Later temporaries of the caller must not overwrite the result.
    temporaryCounter_ = temporaryHighWater_;
    // Restores the larger mark, so an enclosing expansion also counts the registers used in here.
    temporaryHighWater_ = std::max(callerHighWater, temporaryHighWater_);
    if (result.empty()) {
        fail("macro '" + macro.name + "' names no result");
        return "null";
    }
    return result;
}
