// Feeds arbitrary bytes to the menu texts reader, which must never read
// outside them; every record it gives must respect the length limits.
#include "gui/MenuTexts.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const MenuTexts texts = parseMenuTexts(data, size);
    for (const MenuTextRecord& record : texts.records)
        if (record.name.size() > kMenuTextMaxUnits || record.text.size() > kMenuTextMaxUnits)
            std::abort();
    return 0;
}
