#include "shaderlang/ShaderCompiler.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Effects are compiled while the game loads, once per geometry buffer that
// carries a script; the intro logo compiles the tube script three times.
std::string logoScript(const char* name) {
    std::ifstream file(std::string(DEZZARO_SOURCE_DIR "/tests/shaderlang/fixtures/") + name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void compileScript(benchmark::State& state, const char* name) {
    std::string script = logoScript(name);
    if (script.empty()) {
        state.SkipWithError("logo script fixture not found");
        return;
    }
    for (auto _ : state) {
        ShaderCompiler compiler;
        compiler.parse(script, 0x10002 | 0x800 | 0x1000 | 0x2000);
        benchmark::DoNotOptimize(compiler.generate());
    }
}

void BM_CompileTubeScript(benchmark::State& state) {
    compileScript(state, "logo_tube.txt");
}
void BM_CompileRaysScript(benchmark::State& state) {
    compileScript(state, "logo_rays.txt");
}

BENCHMARK(BM_CompileTubeScript);
BENCHMARK(BM_CompileRaysScript);

} // namespace
