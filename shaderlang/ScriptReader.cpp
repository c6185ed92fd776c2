/*
 * Cuts a script into pieces from a single cursor: each reader finds where its piece ends, then
 * take() strips the whitespace and moves the cursor past it. Words, statements and lines share
 * that cursor, so calls can be mixed. The script is held by reference and must outlive the reader.
 */
#include "shaderlang/ScriptReader.h"

#include <cctype>

namespace {

bool isWordSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

} // namespace

std::string withoutWhitespace(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c))) {
            result += c;
        }
    }
    return result;
}

std::string upperCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

std::string ScriptReader::take(std::size_t end, std::size_t skip) {
    std::string piece = withoutWhitespace(text_.substr(position_, end - position_));
    position_ = end + skip;
    return piece;
}

std::string ScriptReader::nextWord() {
    while (!atEnd()) {
        while (!atEnd() && isWordSeparator(text_[position_])) {
            ++position_;
        }
        std::size_t end = position_;
        while (end < text_.size() && !isWordSeparator(text_[end])) {
            ++end;
        }
        std::string word = take(end, 0);
        // A blank line ending in CR LF yields a lone carriage return, which take() strips to
        // nothing; looping again keeps an empty result reserved for the end.
        if (!word.empty()) {
            return word;
        }
    }
    return {};
}

std::string ScriptReader::nextStatement() {
    std::size_t end = text_.find(';', position_);
    if (end == std::string::npos) {
        return take(text_.size(), 0);
    }
    return take(end, 1);
}

std::string ScriptReader::nextLine() {
    std::size_t end = text_.find('\n', position_);
    if (end == std::string::npos) {
        return take(text_.size(), 0);
    }
    return take(end, 1);
}
