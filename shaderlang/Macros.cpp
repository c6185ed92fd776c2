/*
 * Cuts the text of a macro section into names, parameters and bodies once its conditionals have
 * been rewritten. It scans forward one definition at a time and stops at the first that cannot be
 * read. Definitions before that one stay in macros even though the result is false.
 */
#include "shaderlang/Macros.h"

#include "shaderlang/Conditionals.h"
#include "shaderlang/ShaderText.h"

#include <algorithm>

namespace {

std::string withoutSeparators(std::string text) {
    text.erase(
        std::remove_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == ';'; }),
        text.end());
    return text;
}

} // namespace

bool defineMacros(const std::string& sectionText, std::vector<ShaderMacro>& macros,
                  std::string& error) {
    std::string text;
    if (!rewriteConditionals(sectionText, text, error)) {
        return false;
    }
    for (std::size_t position = text.find_first_not_of("\n;"); position != std::string::npos;
         position = text.find_first_not_of("\n;", position)) {
        // Each search starts at the delimiter found before it. Once one is missing, npos is handed
        // down the chain, so the single test of end covers them all.
        std::size_t open = text.find('(', position);
        std::size_t close = open == std::string::npos ? open : text.find(')', open);
        std::size_t brace = close == std::string::npos ? close : text.find('{', close);
        std::size_t end = brace == std::string::npos ? brace : matchingClose(text, brace);
        if (end == std::string::npos) {
            error = "Error: unreadable macro definition '" +
                    withoutSeparators(text.substr(position, 64)) + "'";
            return false;
        }
        ShaderMacro macro;
        // half(v){a=v;b=a} gives the name half, the parameter v and a body of two lines. An empty
        // parameter is accepted, an empty name is not.
        macro.name = withoutSeparators(text.substr(position, open - position));
        macro.parameter = withoutSeparators(text.substr(open + 1, close - open - 1));
        macro.body = text.substr(brace + 1, end - brace - 1);
        std::replace(macro.body.begin(), macro.body.end(), ';', '\n');
        if (macro.name.empty() || macro.name.size() > kMaxOperandLength ||
            macro.parameter.size() > kMaxOperandLength) {
            error = "Error: bad macro name or parameter '" + macro.name + "'";
            return false;
        }
        macros.push_back(std::move(macro));
        position = end + 1;
    }
    return true;
}
