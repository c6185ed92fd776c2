/*
 * Turns a channel name into its index by a case-sensitive search; names must stand in GuiChannel's
 * order, since the position found is the result.
 */
#include "gui/GuiTypes.h"

#include <cstring>

int channelIndex(const char* name) {
    static const char* const names[kChannelCount] = {
        "TRANSLATION_X", "TRANSLATION_Y", "TRANSLATION_Z", "ROTATION_X", "ROTATION_Y",
        "ROTATION_Z",    "SCALE_X",       "SCALE_Y",       "SCALE_Z",    "COLOR_R",
        "COLOR_G",       "COLOR_B",       "COLOR_A"};
    for (int i = 0; i < kChannelCount; ++i)
        if (name && std::strcmp(name, names[i]) == 0)
            return i;
    return -1;
}
