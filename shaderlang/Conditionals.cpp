/*
 * Turns ';'-separated shader statements into one statement per line and replaces conditionals with
 * arithmetic. Both branches are computed and blended with the weights ifelse.x and ifelse.y, so no
 * branch remains in the output. run walks the text from left to right, rewrite handles one
 * conditional and returns where to go on, and emit appends the lines. The first failure is stored
 * and ends the walk. "if(" and "else{" are matched literally, so blanks inside them are not
 * recognised.
 */
#include "shaderlang/Conditionals.h"

#include "shaderlang/ShaderScript.h"
#include "shaderlang/ShaderText.h"

#include <cctype>
#include <utility>
#include <vector>

namespace {

bool isNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The "if(" that starts a conditional: not the tail of a longer name.
std::size_t findConditional(const std::string& text, std::size_t from, std::size_t end) {
    // end limits only where a conditional may start; its body can run past that ';'.
    for (std::size_t at = text.find("if(", from); at != std::string::npos && at < end;
         at = text.find("if(", at + 1)) {
        // This keeps a call such as "diff(" from being read as a conditional.
        if (at == 0 || !isNameCharacter(text[at - 1])) {
            return at;
        }
    }
    return std::string::npos;
}

struct Assignment {
    std::string variable;
    std::string whenTrue;
    std::string whenFalse;
};

// Records the part's assignments; the last one of a variable wins.
void collectAssignments(const std::string& part, bool firstPart,
                        std::vector<Assignment>& assignments) {
    std::size_t start = 0;
    // The last piece sets start to size + 1, which ends the loop. An empty part gives one empty
    // piece, which has no '=' and is skipped.
    while (start <= part.size()) {
        std::size_t end = part.find(';', start);
        if (end == std::string::npos) {
            end = part.size();
        }
        std::string statement = part.substr(start, end - start);
        std::size_t equals = statement.find('=');
        if (equals != std::string::npos) {
            std::string variable = statement.substr(0, equals);
            std::string expression = statement.substr(equals + 1);
            Assignment* found = nullptr;
            for (Assignment& a : assignments) {
                if (a.variable == variable) {
                    found = &a;
                }
            }
            if (!found) {
                // A new variable starts as itself on both sides, so a branch that does not assign
                // it keeps the old value. The pointer taken next is used before another push_back
                // could move the elements.
                assignments.push_back({variable, variable, variable});
                found = &assignments.back();
            }
            (firstPart ? found->whenTrue : found->whenFalse) = expression;
        }
        start = end + 1;
    }
}

class ConditionalRewriter {
  public:
    explicit ConditionalRewriter(const std::string& text) : text_(text) {}

    bool run(std::string& lines, std::string& error) {
        std::size_t position = 0;
        // The <= lets text that ends in ';' produce a final empty line: "a=1;" gives "a=1" and an
        // empty statement. size() + 1 is therefore the position that means finished.
        while (position <= text_.size() && error_.empty()) {
            std::size_t end = text_.find(';', position);
            if (end == std::string::npos) {
                end = text_.size();
            }
            std::size_t conditional = findConditional(text_, position, end);
            if (conditional == std::string::npos) {
                emit(text_.substr(position, end - position));
                position = end + 1;
                continue;
            }
            if (conditional > position) {
                // Text in front of a conditional within the same statement becomes a line of its
                // own.
                emit(text_.substr(position, conditional - position));
            }
            position = rewrite(conditional);
        }
        if (!error_.empty()) {
            // On failure the caller's lines stay untouched; they are replaced only once the whole
            // text has been read.
            error = error_;
            return false;
        }
        lines = std::move(lines_);
        return true;
    }

  private:
    void emit(const std::string& statement) {
        if (statement.size() > kMaxStatementLength) {
            // The statement is still appended after a failure, but run then discards the collected
            // lines.
            fail("statement longer than " + std::to_string(kMaxStatementLength) + " characters");
        }
        // A flag is used rather than testing lines_ for emptiness, because the first statement may
        // itself be empty and still needs a separator after it.
        if (wroteLine_) {
            lines_ += '\n';
        }
        lines_ += statement;
        wroteLine_ = true;
    }

    void fail(const std::string& message) {
        // Only the first message is kept, as later ones may merely follow from it.
        if (error_.empty()) {
            error_ = "Error: " + message;
        }
    }

    // Reads the braced part that starts at open; returns the index after it.
    std::size_t readPart(std::size_t open, std::string& part) {
        if (open >= text_.size() || text_[open] != '{') {
            fail("conditional without '{'");
            return text_.size() + 1;
        }
        std::size_t close = text_.find('}', open);
        if (close == std::string::npos) {
            fail("conditional without '}'");
            return text_.size() + 1;
        }
        part = text_.substr(open + 1, close - open - 1);
        // The search above stops at the first '}', which with nesting would belong to the inner
        // block. A '{' left in the part reveals that case.
        if (part.find('{') != std::string::npos ||
            findConditional(part, 0, part.size()) != std::string::npos) {
            fail("nested conditional");
        }
        return close + 1;
    }

    // Rewrites the conditional at start; returns where reading goes on.
    std::size_t rewrite(std::size_t start) {
        // start is the 'i' of "if(", so the parenthesis is two characters further on.
        std::size_t open = start + 2;
        std::size_t close = matchingClose(text_, open);
        if (close == std::string::npos) {
            fail("conditional without ')'");
            return text_.size() + 1;
        }
        std::string condition = text_.substr(open + 1, close - open - 1);
        std::size_t comparison = condition.find_first_of("<>");
        if (comparison == std::string::npos) {
            fail("condition without > or <: '" + condition + "'");
            return text_.size() + 1;
        }
        std::string left = condition.substr(0, comparison);
        std::string right = condition.substr(comparison + 1);
        // "a<b" is treated as "b>a", so a single sge form covers both: its arguments become b and
        // a.
        if (condition[comparison] == '<') {
            std::swap(left, right);
        }
        std::string whenTrue;
        std::string whenFalse;
        std::size_t next = readPart(close + 1, whenTrue);
        // The error test must come first. After a failed readPart, next is size() + 1 and compare
        // would throw; after success it is at most size(), which compare accepts. Adding 4 to next
        // lands on the '{'.
        if (error_.empty() && text_.compare(next, 5, "else{") == 0) {
            next = readPart(next + 4, whenFalse);
        }
        if (!error_.empty()) {
            return text_.size() + 1;
        }
        std::vector<Assignment> assignments;
        collectAssignments(whenTrue, true, assignments);
        collectAssignments(whenFalse, false, assignments);
        // The weights must be written before the assignments that use them. "if(a>b){c=d}" becomes
        // "ifelse.x=sge(a,b)", "ifelse.y=trigo_cst.z-ifelse.x" and "c=(d)*ifelse.x+(c)*ifelse.y".
        emit("ifelse.x=sge(" + left + "," + right + ")");
        emit("ifelse.y=trigo_cst.z-ifelse.x");
        for (const Assignment& a : assignments) {
            emit(a.variable + "=(" + a.whenTrue + ")*ifelse.x+(" + a.whenFalse + ")*ifelse.y");
        }
        // Whatever follows the closing brace up to the next ';' is the next statement.
        if (next < text_.size() && text_[next] == ';') {
            // Without this step, a ';' after the brace would produce an empty line.
            ++next;
        }
        if (next >= text_.size()) {
            return text_.size() + 1;
        }
        return next;
    }

    // Held by reference, so the text must outlive the rewriter.
    const std::string& text_;
    std::string lines_;
    bool wroteLine_ = false;
    std::string error_;
};

} // namespace

bool rewriteConditionals(const std::string& statements, std::string& lines, std::string& error) {
    if (statements.size() > kMaxBlockLength) {
        error = "Error: block longer than " + std::to_string(kMaxBlockLength) + " characters";
        return false;
    }
    ConditionalRewriter rewriter(statements);
    if (!rewriter.run(lines, error)) {
        return false;
    }
    // Rewriting lengthens the text, so the limit is checked again. lines is already filled when
    // this check fails, so a caller has to go by the return value.
    if (lines.size() > kMaxBlockLength) {
        error = "Error: block longer than " + std::to_string(kMaxBlockLength) + " characters";
        return false;
    }
    return true;
}
