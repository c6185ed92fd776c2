#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The menu's label texts live apart from the script so that a translator
// edits one file: UTF-16LE, an optional byte-order mark, one NAME="text"
// record per line, lines ending with CR LF (a bare LF is accepted too).

// One record: the element name (ASCII, the low byte of each unit) and its text.
struct MenuTextRecord {
    int line = 0; // 1 for the first line
    std::string name;
    std::u16string text;
};

// A line that gave no record, or a shortened one.
struct MenuTextProblem {
    int line = 0; // 0: the file as a whole
    std::string what;
};

struct MenuTexts {
    std::vector<MenuTextRecord> records; // in file order
    std::vector<MenuTextProblem> problems;
};

// Names and texts are cut to this many units.
constexpr size_t kMenuTextMaxUnits = 127;

// Never reads outside data[0, size). A line without an equals sign or an
// opening quote, or whose name is longer than the limit (no element has such
// a name), gives no record; a text over the limit is cut; a text without its
// closing quote ends with the line; an odd last byte is ignored. Each of these
// is listed as a problem and the following lines load as usual.
MenuTexts parseMenuTexts(const uint8_t* data, size_t size);

// False when the file cannot be opened (the menu then simply has no texts).
bool readMenuTextsFile(const std::string& path, MenuTexts& texts);
