/*
 * Shares loaded GUI models between their users, one per file path. acquire reads the file on a
 * path's first request and adds a reference each time; release takes one away and destroys the
 * model with the last. Each acquire therefore needs one matching release.
 */
#include "engine/scene/GuiModelCache.h"

#include "engine/EngineLog.h"
#include "engine/scene/SceneImport.h"

#include <cstdio>

namespace {

// Normals and texture set 0 copied from the vertices.
constexpr int kGuiModelFlags = 141;

} // namespace

GuiModelCache::GuiModelCache(Renderer* renderer) : renderer_(renderer) {}

GuiModel& GuiModelCache::acquire(const std::string& path, float& top) {
    std::unique_ptr<GuiModel>& slot = models_[path];
    if (!slot) {
        slot = std::make_unique<GuiModel>();
        slot->path = path;
        read(*slot);
    }
    // A model whose file could not be read is counted and kept too, so the file is not tried again
    // until its last user lets go.
    ++slot->references;
    top = slot->top;
    return *slot;
}

void GuiModelCache::read(GuiModel& model) {
    std::vector<std::string> problems;
    GuiModelImport read = importGuiModelFile(model.path, model.mesh, model.top, problems);
    if (read == GuiModelImport::Unreadable) {
        std::fprintf(stderr, "Can't open 3DS file %s \n", model.path.c_str());
    } else if (read == GuiModelImport::Imported) {
        // Only an imported mesh gets a buffer; after the other two results it stays null.
        model.buffer = std::make_unique<GeometryBuffer>(kGuiModelFlags, renderer_);
        buildFromMesh(*model.buffer, model.mesh);
    }
    for (const std::string& problem : problems)
        engineLog(problem.c_str());
}

void GuiModelCache::release(GuiModel& model) {
    auto found = models_.find(model.path);
    // A model that is not the one cached under its path is left alone.
    if (found == models_.end() || found->second.get() != &model)
        return;
    if (--model.references <= 0)
        models_.erase(found);
}

int GuiModelCache::references(const std::string& path) const {
    auto found = models_.find(path);
    return found == models_.end() ? 0 : found->second->references;
}

GuiModelCache& guiModelCache() {
    static GuiModelCache cache;
    return cache;
}
