#pragma once

#include <cstddef>
#include <string>

// Reads a shader script as words (separated by blanks, tabs and line feeds),
// statements (up to a ';') or lines. Every piece comes back with all its
// whitespace removed, carriage returns included.
class ScriptReader {
  public:
    explicit ScriptReader(const std::string& text) : text_(text) {}

    bool atEnd() const { return position_ >= text_.size(); }
    std::size_t position() const { return position_; }
    void rewind(std::size_t position) { position_ = position; }

    // The next non-empty word, or an empty text at the end of the script.
    std::string nextWord();
    // The text up to the next ';' (which is consumed) or to the end.
    std::string nextStatement();
    // The rest of the current line; the line feed is consumed.
    std::string nextLine();

  private:
    std::string take(std::size_t end, std::size_t skip);

    const std::string& text_;
    std::size_t position_ = 0;
};

std::string withoutWhitespace(const std::string& text);
// Upper-cases the letters a-z only, as keyword comparison does.
std::string upperCase(std::string text);
