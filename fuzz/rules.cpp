#include "gui/RulesPage.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A measure without a font: each unit as wide as its low bits say, so
// words of every width, some wider than the page, come from the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    const TextMeasure measure = [](std::u16string_view line) {
        int width = 0;
        for (char16_t unit : line)
            width += 1 + (unit & 31);
        return width;
    };
    for (const std::u16string& line : wrapRules(text, 120, measure))
        if (line.size() > 1 && measure(line) > 120 && line.find(u' ') == std::u16string::npos &&
            line.back() != u'-')
            __builtin_trap(); // a word too wide for the page is cut to fit it
    return 0;
}
