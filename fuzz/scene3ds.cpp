#include "engine/scene/lib3ds/Lib3dsImport.h"
#include "engine/scene/lib3ds/Scene3dsReader.h"

#include <cstddef>
#include <cstdint>

// lib3ds leaks the key it has just allocated when a track's chunk ends in
// the middle of that key; our code never sees the key, so the leak cannot be
// mended from outside the library. Only those allocations are suppressed.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:lib3ds_bool_track_read\nleak:lib3ds_lin1_track_read\n"
           "leak:lib3ds_lin3_track_read\nleak:lib3ds_quat_track_read\n"
           "leak:lib3ds_morph_track_read\n";
}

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
