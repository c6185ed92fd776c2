#include "gui/RulesPage.h"

#include "gui/Font.h"
#include "gui/MenuTexts.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

constexpr const char* kDefaultRulesFile = "rules.txt";

bool letterOrDigit(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

} // namespace

namespace {

// Builds the lines of wrapRules one word at a time.
class RulesWrapper {
  public:
    RulesWrapper(int width, const TextMeasure& measure) : width_(width), measure_(measure) {}

    // A word that would cross the width starts a new line; afterBar: the
    // word goes on one split at a bar, which shows as a hyphen at a break.
    void addWord(std::u16string_view word, bool afterBar) {
        if (!line_.empty() && measure_(line_ + std::u16string(word)) > width_) {
            // With a break at the bar, re|built becomes "re-" and "built"; a part that starts with
            // punctuation gets no hyphen.
            if (afterBar && !word.empty() && letterOrDigit(word.front()))
                line_ += u'-';
            closeLine();
        }
        // Cuts a word wider than a whole line. With width 10 and units 3 wide, abcdefgh gives the
        // lines abc and def, and gh stays in line_. At least one unit goes on each line even if it
        // is too wide, so the loop ends.
        while (line_.empty() && word.size() > 1 && measure_(word) > width_) {
            size_t fits = 1;
            while (fits + 1 < word.size() && measure_(word.substr(0, fits + 1)) <= width_)
                ++fits;
            lines_.emplace_back(word.substr(0, fits));
            word.remove_prefix(fits);
        }
        line_ += word;
    }
    // The blank after a word; it takes no room at the end of a line.
    void addBlank() { line_ += u' '; }
    void closeLine() {
        while (!line_.empty() && line_.back() == u' ')
            line_.pop_back();
        lines_.push_back(std::move(line_));
        // A moved-from string has no specified content, so it is emptied before the next line.
        line_.clear();
    }
    std::vector<std::u16string> take() { return std::move(lines_); }

  private:
    const int width_;
    // Only a reference, so the measure must outlive the wrapper.
    const TextMeasure& measure_;
    std::u16string line_;
    std::vector<std::u16string> lines_;
};

} // namespace

std::vector<std::u16string> wrapRules(std::u16string_view text, int width,
                                      const TextMeasure& measure) {
    RulesWrapper wrapper(width, measure);
    bool afterBar = false;
    size_t start = 0;
    while (true) {
        size_t end = start;
        // A bar is dropped and only marks where a word may break: a|b shows as ab when both parts
        // fit.
        while (end < text.size() && text[end] != u' ' && text[end] != u'\n' && text[end] != u'|')
            ++end;
        std::u16string_view word = text.substr(start, end - start);
        // CR LF lines: the carriage return stays out of the line.
        if (end < text.size() && text[end] == u'\n' && !word.empty() && word.back() == u'\r')
            word.remove_suffix(1);
        wrapper.addWord(word, afterBar);
        // The end of the text closes a line too, so an empty text gives one empty line.
        if (end == text.size()) {
            wrapper.closeLine();
            return wrapper.take();
        }
        afterBar = text[end] == u'|';
        if (text[end] == u'\n')
            wrapper.closeLine();
        else if (text[end] == u' ')
            wrapper.addBlank();
        start = end + 1;
    }
}

std::u16string readUtf16File(const std::string& path) {
    std::u16string text;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return text;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    // Low byte first; an odd last byte is left out.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char16_t unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (unit != 0xFEFF)
            text += unit;
    }
    return text;
}

void RulesPage::load(Font& font, const std::string& path) {
    lines_.clear();
    // Without this test a missing file would read as an empty text and wrap to one empty line,
    // instead of leaving the page with none.
    std::ifstream probe(path, std::ios::binary);
    if (probe) {
        const TextMeasure measure = [&font](std::u16string_view line) {
            return font.textWidth(line);
        };
        for (const std::u16string& line : wrapRules(readUtf16File(path), kTextWidth, measure))
            lines_.push_back(font.addTextUnicode(line, kNoText));
        // Once for all lines: a page uploaded per line costs a texture each.
        font.uploadPages(kNoText);
    }
    scroll_ = kTop;
}

std::pair<int, int> RulesPage::shownLines(int screenHeight) const {
    // The walk goes from the last line up, so each limit ends at the topmost line that meets its
    // test. With margin 50, line height 20, scroll_ 30 and screen height 150, five lines stand at
    // 30, 50, 70, 90 and 110, which gives first 2 and end 4.
    int first = lineCount(), end = lineCount();
    for (int i = lineCount() - 1; i >= 0; --i) {
        float y = scroll_ + static_cast<float>(kLineHeight * i);
        if (y >= static_cast<float>(screenHeight - kMargin))
            end = i;
        else if (y > kMargin)
            first = i;
    }
    // When every line is below the lower margin, first is still lineCount and end is 0; the
    // minimum makes that an empty range.
    return {std::min(first, end), end};
}

void RulesPage::draw(Font& font, int screenHeight) const {
    auto [first, end] = shownLines(screenHeight);
    for (int i = first; i < end; ++i)
        font.drawText2D(lines_[static_cast<size_t>(i)], kTextLeft,
                        static_cast<int>(scroll_) + kLineHeight * i, 0, 0, 0, 1);
}

void RulesPage::scroll(float amount, int screenHeight) {
    const float lastLineY = static_cast<float>(screenHeight - kMargin - kLineHeight);
    const float bottom = lastLineY - static_cast<float>(kLineHeight * (lineCount() - 1));
    // At bottom the last line stands just above the lower margin. When the text is short, bottom
    // exceeds kTop; the minimum then makes both limits kTop, so the page stays put and clamp gets
    // a valid range.
    scroll_ = std::clamp(scroll_ + amount, std::min(bottom, kTop), kTop);
}

std::pair<float, float> RulesPage::view(int screenHeight) const {
    if (lineCount() == 0)
        return {0, 1};
    auto [first, end] = shownLines(screenHeight);
    const float count = static_cast<float>(lineCount());
    return {static_cast<float>(first) / count, static_cast<float>(end - first) / count};
}

std::string rulesFileOf(const MenuTexts& texts) {
    for (const MenuTextRecord& record : texts.records) {
        if (record.name != kRulesFileText)
            continue;
        std::string name;
        for (char16_t unit : record.text) {
            const bool plain = (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
                               (unit >= u'0' && unit <= u'9') || unit == u'.' || unit == u'_' ||
                               unit == u'-';
            // One unit outside the set rejects the whole name. Slashes, backslashes and colons are
            // outside it, so the name cannot carry a directory.
            if (!plain)
                return kDefaultRulesFile;
            name += static_cast<char>(unit);
        }
        return name.empty() || name.front() == '.' ? kDefaultRulesFile : name;
    }
    return kDefaultRulesFile;
}
