// dezzaro-shaderc SCRIPT [--caps HEX]
// Compiles a shader description script as the game would and prints the
// effect text on standard output. Errors go to standard error and make the
// exit status non-zero, so a shader author sees them before the game does.

#include "shaderlang/ShaderCompiler.h"
#include "tools/ToolUsage.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// Direct3D effect text with dcl inputs, and a device with two textures,
// dot3 and pixel shader 1.4.
constexpr long kDefaultCaps = 0x10002 | 0x800 | 0x1000 | 0x2000;

const char* const kUsage = "usage: dezzaro-shaderc SCRIPT [--caps HEX]\n";

int usage() {
    return showUsage(kUsage, false);
}

bool readHex(const char* text, long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 16);
    return errno == 0 && end != text && *end == '\0' && value >= 0 && value <= 0x7fffffff;
}

} // namespace

int main(int argc, char** argv) {
    if (asksForHelp(argc, argv))
        return showUsage(kUsage, true);
    const char* scriptPath = nullptr;
    long caps = kDefaultCaps;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--caps") {
            if (i + 1 >= argc || !readHex(argv[++i], caps)) {
                return usage();
            }
        } else if (!scriptPath && !isOption(argv[i])) {
            scriptPath = argv[i];
        } else {
            return usage();
        }
    }
    if (!scriptPath) {
        return usage();
    }
    std::ifstream file(scriptPath, std::ios::binary);
    if (!file) {
        std::cerr << "dezzaro-shaderc: cannot open " << scriptPath << "\n";
        return 1;
    }
    std::ostringstream text;
    text << file.rdbuf();

    ShaderCompiler compiler;
    bool parsed = compiler.parse(text.str(), static_cast<int>(caps));
    std::string effect = compiler.generate();
    std::cout << effect;
    if (!parsed || !compiler.error().empty()) {
        std::cerr << scriptPath << ": " << compiler.error() << "\n";
        return 1;
    }
    // Not an error for the game, which then draws without the effect, but
    // worth knowing when writing a script.
    if (effect.find("TECHNIQUE T0") == std::string::npos) {
        std::cerr << scriptPath << ": no technique meets the capabilities 0x" << std::hex << caps
                  << "\n";
    }
    return 0;
}
