#include "engine/scene/lib3ds/Lib3dsImport.h"
#include "engine/scene/lib3ds/Scene3dsReader.h"

#include <cstddef>
#include <cstdint>

// A 3DS image through lib3ds and both conversions, as a scene with every
// part and as a GUI model.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> problems;
    Lib3dsFilePtr file = read3dsFromMemory(std::vector<uint8_t>(data, data + size), problems);
    if (!file)
        return 0;
    ImportedScene scene = importScene(
        *file, SceneParts::Objects | SceneParts::Lights | SceneParts::Cameras, problems);
    for (auto& object : scene.objects) {
        object->mesh.transformOwn();
        object->mesh.segmentHitsMesh({0, -100, 0}, {0, 100, 0});
    }
    MeshData model;
    float top = 0;
    importGuiModel(*file, model, top, problems);
    return 0;
}
