#pragma once

#include "engine/geometry/GeometryBuffer.h"
#include "engine/scene/MeshData.h"

#include <map>
#include <memory>
#include <string>

class Renderer;

// The geometry of one 3DS file, shared by every GUI element that shows it.
struct GuiModel {
    std::string path;
    MeshData mesh; // empty when the file could not be read
    std::unique_ptr<GeometryBuffer> buffer;
    float top = 0; // largest z plus 0.5, the depth of a label on it
    int references = 0;
};

// GUI models keyed by file path and counted by reference: a second request
// for a path shares the first one's model.
class GuiModelCache {
  public:
    // Renderer null: the first renderer created.
    explicit GuiModelCache(Renderer* renderer = nullptr);

    // Reads the file on the first request ("Can't open 3DS file %s \n" on
    // the standard error stream when lib3ds refuses it). Every requester
    // gets the model's top.
    GuiModel& acquire(const std::string& path, float& top);
    // Drops one reference; the model goes with its last one.
    void release(GuiModel& model);
    // References held on path; 0 when it is not cached.
    int references(const std::string& path) const;
    void clear() { models_.clear(); }

  private:
    void read(GuiModel& model);

    Renderer* renderer_;
    std::map<std::string, std::unique_ptr<GuiModel>> models_;
};

// The cache the GUI elements share.
GuiModelCache& guiModelCache();
