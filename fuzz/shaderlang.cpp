#include "shaderlang/ShaderCompiler.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Any script text, with and without the device capabilities, must parse and
// generate without crashing, hanging or touching memory out of bounds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    for (int flags : {0x10002 | 0x800 | 0x1000 | 0x2000, 0x10002}) {
        ShaderCompiler compiler;
        compiler.parse(text, flags);
        compiler.generate();
    }
    return 0;
}
