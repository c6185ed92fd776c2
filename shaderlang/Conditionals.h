#pragma once

#include <string>

// Rewrites the statements of a code block (separated by ';', whitespace
// already removed) into lines, replacing each conditional
//   if(A>B){statements}else{statements}   (or A<B; the else part optional)
// by a selection on ifelse.x (1 when the test holds) and ifelse.y (its
// complement). Returns false with a message for a conditional that cannot be
// read: no > or < in its condition, a missing brace, a nested conditional,
// or a statement grown longer than a statement may be.
bool rewriteConditionals(const std::string& statements, std::string& lines, std::string& error);
