/*
 * Keeps named integers in a linked list and finds them by walking it, comparing a byte-sum
 * checksum before the text. Both get and set go through find, and set appends only when find
 * fails, so a name has one record and keeps its place when its value changes.
 */
#include "engine/RenderOptions.h"

#include <cstdio>
#include <cstring>

// Sums at most the first 63 bytes, the part a record can hold: "RGB" gives 82 + 71 + 66 = 219.
// Reordered letters give the same sum, so find still compares the text.
int RenderOptions::checksumOf(const char* name) {
    int sum = 0;
    for (int i = 0; i < kNameCapacity - 1 && name[i]; ++i)
        sum += static_cast<unsigned char>(name[i]);
    return sum;
}

const RenderOptions::Option* RenderOptions::find(const char* name) const {
    int checksum = checksumOf(name);
    for (const Option& option : options_)
        if (option.checksum == checksum && std::strncmp(option.name, name, kNameCapacity - 1) == 0)
            return &option;
    return nullptr;
}

RenderOptions::Option* RenderOptions::find(const char* name) {
    return const_cast<Option*>(static_cast<const RenderOptions*>(this)->find(name));
}

// A null name also gives kMissing, and a stored value of -666 looks the same as a missing name.
int RenderOptions::get(const char* name) const {
    const Option* option = name ? find(name) : nullptr;
    return option ? option->value : kMissing;
}

void RenderOptions::set(const char* name, int value) {
    if (!name)
        return;
    if (Option* option = find(name)) {
        option->value = value;
        return;
    }
    Option option{};
    std::snprintf(option.name, sizeof option.name, "%s", name);
    option.checksum = checksumOf(option.name);
    option.value = value;
    options_.push_back(option);
}

void registerDefaultOptions(RenderOptions& options) {
    static const struct {
        const char* name;
        int value;
    } defaults[] = {
        {"Render Target", 20},
        {"Env Mapping", 1},
        {"Synchro VBL", 1},
        {"ZBuffer", 1},
        {"Screen", 1},
        {"Blend", 0},
        {"RGB", 0},
        {"Cull", 0},
        {"Hardware VP : enabling", 1},
        {"Hardware VP", 0},
        {"Hardware MipMap", 0},
        {"ZBuffer : fail", 0},
        {"Texture : 32bits", 0},
        {"Texture : mipmap", 0},
        {"Texture : clamp", 0},
        {"Texture : dithering", 0},
        {"Texture : max width", 256},
        {"Bump : fast draw", 0},
        {"Bump : enhanced value", 0},
        {"Bump : animated", 0},
        {"Shadows : draw", 1},
        {"Shadows : lightmap", 0},
        {"Shadows : stencil", 0},
        {"MGA : draw", 1},
        {"MGA : env extern", 1},
        {"Lightmaps : Backup", 1},
        {"Pixel Shaders 2.0", 0},
    };
    // Going through set means a second call puts the defaults back in place and leaves other names
    // alone.
    for (const auto& option : defaults)
        options.set(option.name, option.value);
}
