/*
 * Reads the menu's texts: readMenuTextsFile loads the whole file, parseMenuTexts joins its bytes
 * into units and splits them into lines, and parseLine adds the records and problems. A bad line
 * does not stop the ones after it. Line only points into a buffer local to parseMenuTexts, so a
 * record has to copy its name and text.
 */
#include "gui/MenuTexts.h"

#include <fstream>
#include <iterator>

namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr char16_t kLineFeed = 0x000A;
constexpr char16_t kCarriageReturn = 0x000D;
constexpr char16_t kEquals = 0x003D;
constexpr char16_t kQuote = 0x0022;

// One line of the file as a range of units, without its CR LF.
struct Line {
    const char16_t* begin;
    const char16_t* end;
};

void parseLine(Line line, int number, MenuTexts& texts) {
    if (line.begin == line.end)
        return; // blank lines separate groups of records
    const char16_t* equals = line.begin;
    // The first equals sign ends the name. Blanks around it are not skipped, so NAME= "text" fails
    // for want of an opening quote.
    while (equals != line.end && *equals != kEquals)
        ++equals;
    if (equals == line.end) {
        texts.problems.push_back({number, "no equals sign"});
        return;
    }
    if (static_cast<size_t>(equals - line.begin) > kMenuTextMaxUnits) {
        texts.problems.push_back({number, "name longer than 127 characters"});
        return;
    }
    MenuTextRecord record;
    record.line = number;
    for (const char16_t* unit = line.begin; unit != equals; ++unit)
        record.name.push_back(static_cast<char>(*unit & 0xFF));
    const char16_t* text = equals + 1;
    if (text == line.end || *text != kQuote) {
        texts.problems.push_back({number, "no opening quote for " + record.name});
        return;
    }
    ++text;
    // A quote cannot be escaped: the text ends at the next one, and the rest of the line is
    // ignored.
    const char16_t* close = text;
    while (close != line.end && *close != kQuote)
        ++close;
    if (close == line.end)
        texts.problems.push_back({number, "no closing quote for " + record.name});
    if (static_cast<size_t>(close - text) > kMenuTextMaxUnits) {
        texts.problems.push_back({number, "text of " + record.name + " cut to 127 characters"});
        close = text + kMenuTextMaxUnits;
    }
    record.text.assign(text, close);
    texts.records.push_back(std::move(record));
}

} // namespace

MenuTexts parseMenuTexts(const uint8_t* data, size_t size) {
    MenuTexts texts;
    if (size % 2 != 0)
        texts.problems.push_back({0, "odd byte count: the last byte is ignored"});
    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);

    const char16_t* unit = units.data();
    const char16_t* end = unit + units.size();
    if (unit != end && *unit == kByteOrderMark)
        ++unit;
    int number = 1;
    while (unit != end) {
        Line line{unit, unit};
        while (line.end != end && *line.end != kLineFeed)
            ++line.end;
        // Found before the carriage return is cut, which moves line.end off the line feed. A final
        // line feed starts no further line.
        unit = line.end == end ? end : line.end + 1;
        if (line.end != line.begin && line.end[-1] == kCarriageReturn)
            --line.end;
        // Blank lines are counted too, so the numbers in problems match those of a text editor.
        parseLine(line, number++, texts);
    }
    return texts;
}

bool readMenuTextsFile(const std::string& path, MenuTexts& texts) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    // Replaces whatever texts held, while a file that cannot be opened leaves it untouched.
    texts = parseMenuTexts(bytes.data(), bytes.size());
    return true;
}
