/*
 * Works on shader code purely as text, without checking that a register exists. The expression
 * helpers find signs, operators, matching brackets and argument commas. The register helpers all
 * locate the component selection through componentDot(), so they agree on where a register ends
 * and its selection begins.
 */
#include "shaderlang/ShaderText.h"

#include <algorithm>

namespace {

int componentIndex(char c) {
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

std::size_t componentDot(const std::string& reg) {
    std::size_t bracket = reg.rfind(']');
    // Searching from the last ']' skips a dot inside an index: in c[a0.x].y the selection is y,
    // and c[a0.x] has none.
    return reg.find('.', bracket == std::string::npos ? 0 : bracket);
}

} // namespace

bool isBalanced(const std::string& text) {
    int parentheses = 0;
    int brackets = 0;
    for (char c : text) {
        parentheses += (c == '(') - (c == ')');
        brackets += (c == '[') - (c == ']');
    }
    return parentheses == 0 && brackets == 0;
}

std::size_t unaryPrefixLength(const std::string& text) {
    if (text.compare(0, 1, "-") == 0) {
        return 1;
    }
    if (text.compare(0, 2, "1-") == 0) {
        return 2;
    }
    return 0;
}

bool isSimple(const std::string& text) {
    // The search starts after the prefix, so -r0 and 1-r0 are simple while r0-r1 is not.
    return text.find_first_of("+-*/|(^", unaryPrefixLength(text)) == std::string::npos;
}

std::size_t matchingClose(const std::string& text, std::size_t open) {
    // The character at open decides which pair is counted; other kinds of bracket are passed over.
    // The index must lie inside the text.
    char opening = text[open];
    char closing = opening == '(' ? ')' : opening == '[' ? ']' : '}';
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == opening) {
            ++depth;
        } else if (text[i] == closing && --depth == 0) {
            return i;
        }
    }
    return std::string::npos;
}

std::vector<std::string> splitArguments(const std::string& text, std::size_t count) {
    std::vector<std::string> pieces;
    int depth = 0;
    std::size_t start = 0;
    // Stops one piece short of count so that the remainder stays whole: a,b,c with a count of 2
    // gives a and b,c.
    for (std::size_t i = 0; i < text.size() && pieces.size() + 1 < count; ++i) {
        char c = text[i];
        depth += (c == '(' || c == '[') - (c == ')' || c == ']');
        if (c == ',' && depth == 0) {
            pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // Empty text gives no pieces, but a trailing comma gives an empty last one: "a," becomes "a"
    // and "".
    if (start < text.size() || !pieces.empty() || !text.empty()) {
        pieces.push_back(text.substr(start));
    }
    return pieces;
}

bool hasComponents(const std::string& reg) {
    return componentDot(reg) != std::string::npos;
}

std::string registerBase(const std::string& reg) {
    return reg.substr(0, componentDot(reg));
}

std::string registerComponents(const std::string& reg) {
    std::size_t dot = componentDot(reg);
    return dot == std::string::npos ? std::string() : reg.substr(dot + 1);
}

std::string componentOf(const std::string& reg, char component) {
    return hasComponents(reg) ? reg : reg + '.' + component;
}

std::string swizzled(const std::string& reg, const std::string& swizzle) {
    std::string selected = registerComponents(reg);
    if (selected.empty() || selected.size() > 4) {
        return reg + '.' + swizzle;
    }
    for (char c : selected) {
        // A selection with any other letter cannot be composed, so the swizzle is simply appended.
        if (componentIndex(c) < 0) {
            return reg + '.' + swizzle;
        }
    }
    // A selection shorter than four repeats its last component.
    std::string composed;
    for (char c : swizzle) {
        int index = componentIndex(c);
        // For r1.xy with swizzle wzyx, w, z and y have indices 3, 2 and 1, all capped to 1, and x
        // has 0, giving r1.yyyx.
        std::size_t from = index < 0 ? 0 : std::min<std::size_t>(index, selected.size() - 1);
        composed += selected[from];
    }
    return registerBase(reg) + '.' + composed;
}

std::string negated(const std::string& reg) {
    return reg.compare(0, 1, "-") == 0 ? reg.substr(1) : "-" + reg;
}
