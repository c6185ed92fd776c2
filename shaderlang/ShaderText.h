#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Small predicates and edits on the texts of shader code: expressions,
// operands and the register texts that they resolve to.

// As many '(' as ')' and as many '[' as ']'.
bool isBalanced(const std::string& text);
// After an optional leading "-" or "1-", none of + - * / | ( ^.
bool isSimple(const std::string& text);
// The length of a leading "-" or "1-" (0 when there is none).
std::size_t unaryPrefixLength(const std::string& text);
// The index of the parenthesis, bracket or brace closing the one at open,
// or npos.
std::size_t matchingClose(const std::string& text, std::size_t open);
// Splits at the commas outside parentheses and brackets into at most
// count pieces; the last piece keeps any further commas.
std::vector<std::string> splitArguments(const std::string& text, std::size_t count);

// Whether a register text selects components (a '.' after any index).
bool hasComponents(const std::string& reg);
// The register without its component selection, and the selection alone.
std::string registerBase(const std::string& reg);
std::string registerComponents(const std::string& reg);
// reg.c, or reg itself when it already selects components.
std::string componentOf(const std::string& reg, char component);
// Applies a swizzle to a register; when the register already selects
// components, the two selections are composed (r1.y.w reads r1.y).
std::string swizzled(const std::string& reg, const std::string& swizzle);
// Toggles a leading negation.
std::string negated(const std::string& reg);
