#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Font;
struct MenuTexts;

// The width of a line of text in pixels.
using TextMeasure = std::function<int(std::u16string_view)>;

// Wraps the rules text into lines no wider than width as measure finds
// them. Words end at a blank, a line feed or a "|"; a bar marks where a
// long word may be split, is never shown, and a split there ends the line
// with a hyphen. A word wider than a whole line is cut where it fills one.
std::vector<std::u16string> wrapRules(std::u16string_view text, int width,
                                      const TextMeasure& measure);

// The UTF-16LE rules file as code units, byte-order marks left out; a
// trailing odd byte is dropped.
std::u16string readUtf16File(const std::string& path);

// The texts line naming the rules file of their language.
inline constexpr const char* kRulesFileText = "RULES_FILE";

// The rules file the texts name in their rules line, when it is a plain
// file name of the data folder; "rules.txt" otherwise. So a translation of
// the menus brings its own rules.
std::string rulesFileOf(const MenuTexts& texts);

// The rules page: one text of the game font per wrapped line, drawn from
// the scroll position down, 20 pixels a line.
class RulesPage {
  public:
    static constexpr float kTop = 100;
    // Lines start this far from the left and wrap within this width (px).
    static constexpr int kTextLeft = 180;
    static constexpr int kTextWidth = 530;
    static constexpr int kLineHeight = 20;
    // Lines show only between margins this high at the top and the bottom.
    static constexpr int kMargin = 50;

    // Replaces the lines, wrapped at kTextWidth in the font; a file that
    // cannot be read leaves the page empty.
    void load(Font& font, const std::string& path);
    // Only the lines whose y lies strictly inside the 50-pixel margins.
    void draw(Font& font, int screenHeight) const;
    // The first line drawn and one past the last.
    std::pair<int, int> shownLines(int screenHeight) const;
    // Moves the page by amount pixels, from the first line at the top to
    // the last line just above the bottom margin of a screen that high.
    void scroll(float amount, int screenHeight);
    // Where the lines in view start and how many of them show, as shares of
    // all the lines: {0, 1} when the whole page shows.
    std::pair<float, float> view(int screenHeight) const;
    // The page opens at its top the next time.
    void leave() { scroll_ = kTop; }

    int lineCount() const { return static_cast<int>(lines_.size()); }
    float scrollPosition() const { return scroll_; }

  private:
    std::vector<int> lines_; // text ids
    float scroll_ = kTop;
};
