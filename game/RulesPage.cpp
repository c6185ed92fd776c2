#include "game/RulesPage.h"

#include "game/ElementNames.h"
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

// Breaks at spaces, line ends and bars. A bar is not output: it marks where a word may be split,
// and a hyphen appears only when the line does break there and a letter or digit follows. A piece
// too long for a line is kept whole.
std::vector<std::u16string> wrapRules(std::u16string_view text) {
    std::vector<std::u16string> lines;
    std::u16string line;
    bool afterBar = false;
    size_t start = 0;
    while (true) {
        size_t end = start;
        while (end < text.size() && text[end] != u' ' && text[end] != u'\n' && text[end] != u'|')
            ++end;
        std::u16string_view word = text.substr(start, end - start);
        // The two units held back leave room for the space or hyphen that may still be added.
        if (line.size() + word.size() > static_cast<size_t>(kRulesWidth - 2)) {
            if (afterBar && !word.empty() && letterOrDigit(word.front()))
                line += u'-';
            lines.push_back(std::move(line));
            line.clear();
        }
        if (end == text.size()) {
            line += word;
            lines.push_back(std::move(line));
            return lines;
        }
        afterBar = text[end] == u'|';
        if (text[end] == u'\n') {
            // CR LF lines: the carriage return stays out of the line.
            if (!word.empty() && word.back() == u'\r')
                word.remove_suffix(1);
            line += word;
            lines.push_back(std::move(line));
            line.clear();
        } else if (text[end] == u' ') {
            line += word;
            // Fails only for a single piece too long for a line, which then ends its line without
            // a space.
            if (line.size() < static_cast<size_t>(kRulesWidth - 1)) {
                line += u' ';
            } else {
                lines.push_back(std::move(line));
                line.clear();
            }
        } else {
            line += word;
        }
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
    // Low byte first, so the bytes 41 00 give 0x0041. An odd last byte is dropped, and so is every
    // byte order mark.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char16_t unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (unit != 0xFEFF)
            text += unit;
    }
    return text;
}

void RulesPage::load(Font& font, const std::string& path) {
    lines_.clear();
    std::ifstream probe(path, std::ios::binary);
    // wrapRules returns one empty line even for empty text, so without this test a missing file
    // would give a blank line instead of no lines.
    if (probe) {
        for (const std::u16string& line : wrapRules(readUtf16File(path)))
            lines_.push_back(font.addTextUnicode(line, kNoText));
        // Once for all lines: a page uploaded per line costs a texture each.
        font.uploadPages(kNoText);
    }
    scroll_ = kTop;
}

std::pair<int, int> RulesPage::shownLines(int screenHeight) const {
    // Going upwards, end settles on the topmost line past the bottom margin and first on the
    // topmost line between the margins. If all ten of ten lines lie below, first stays 10 and end
    // is 0; the min makes that an empty range.
    int first = lineCount(), end = lineCount();
    for (int i = lineCount() - 1; i >= 0; --i) {
        float y = scroll_ + static_cast<float>(kLineHeight * i);
        if (y >= static_cast<float>(screenHeight - kMargin))
            end = i;
        else if (y > kMargin)
            first = i;
    }
    return {std::min(first, end), end};
}

void RulesPage::draw(Font& font, int screenHeight) const {
    auto [first, end] = shownLines(screenHeight);
    for (int i = first; i < end; ++i)
        font.drawText2D(lines_[static_cast<size_t>(i)], 180,
                        static_cast<int>(scroll_) + kLineHeight * i, 0, 0, 0, 1);
}

void RulesPage::scroll(float amount, int screenHeight) {
    const float lastLineY = static_cast<float>(screenHeight - kMargin - kLineHeight);
    const float bottom = lastLineY - static_cast<float>(kLineHeight * (lineCount() - 1));
    // A text shorter than the screen has bottom below kTop on the screen, a larger number; the min
    // keeps the clamp's limits in order and such a page stays still.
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
        if (record.name != element_names::kRulesFileText)
            continue;
        std::string name;
        for (char16_t unit : record.text) {
            // Slashes, colons and spaces are not in this list and a leading dot is refused below,
            // so "../x" gives the default file. The characters let through are ASCII, so the cast
            // to char loses nothing.
            const bool plain = (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
                               (unit >= u'0' && unit <= u'9') || unit == u'.' || unit == u'_' ||
                               unit == u'-';
            if (!plain)
                return kDefaultRulesFile;
            name += static_cast<char>(unit);
        }
        return name.empty() || name.front() == '.' ? kDefaultRulesFile : name;
    }
    return kDefaultRulesFile;
}
