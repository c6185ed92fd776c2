#include "device/effect/Effect.h"
#include "device/effect/ShaderAssembler.h"
#include "device/recording/RecordingDevice.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Any effect text must read, assemble, choose a technique, pass and draw a
// small triangle without crashing or touching memory out of bounds; any
// text must assemble or fail cleanly as a shader on its own too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    ShaderProgram program;
    std::string error;
    assembleShader(text, program, error);
    std::unique_ptr<Effect> effect = Effect::create(text, error);
    if (!effect)
        return 0;
    RecordingDevice device;
    int technique = effect->findNextValidTechnique(-1, DeviceCaps{});
    if (!effect->setTechnique(technique))
        return 0;
    const float vertices[3][8] = {
        {0, 0, 0, 0, 0, 1, 0, 0}, {1, 0, 0, 0, 0, 1, 1, 0}, {0, 1, 0, 0, 0, 1, 0, 1}};
    EffectVertices input{reinterpret_cast<const uint8_t*>(vertices), 3,
                         fvfLayout(Fvf::Xyz | Fvf::Normal | Fvf::Tex1)};
    const uint16_t indices[3] = {0, 1, 2};
    for (int pass = 0, passes = effect->begin(device); pass < passes; ++pass) {
        effect->pass(device, pass);
        effect->drawIndexed(device, input, indices, 3);
    }
    effect->end(device);
    return 0;
}
