/*
 * Parses into a freshly reset script and status, then writes effect text from them, so generate()
 * works on whatever the last parse() left.
 */
#include "shaderlang/ShaderCompiler.h"

#include "shaderlang/EffectWriter.h"
#include "shaderlang/ScriptParser.h"

bool ShaderCompiler::parse(const std::string& text, int flags) {
    script_ = ShaderScript();
    status_ = ScriptStatus();
    flags_ = flags;
    ScriptParser(text, script_, status_).run();
    return status_.renderStatesValid && !status_.rejected;
}

std::string ShaderCompiler::generate() {
    // A failed render-state section alone does not stop generation, although parse() returned
    // false.
    if (status_.rejected) {
        return {};
    }
    std::string error;
    std::string text = EffectWriter(script_, flags_).write(error);
    if (!error.empty()) {
        status_.reject(error);
    }
    return text;
}
