/*
 * Manages a mesh element's hold on a cached model and the colour it is drawn with.
 */
#include "gui/GuiMesh.h"

#include "engine/scene/GuiModelCache.h"

GuiMesh::~GuiMesh() {
    if (model_)
        guiModelCache().release(*model_);
}

void GuiMesh::loadMesh(const std::string& path) {
    GuiModel* previous = model_;
    // The new model is acquired before the old one is released, so loading the same path again
    // does not give up the hold in between.
    model_ = &guiModelCache().acquire(path, top);
    if (previous)
        guiModelCache().release(*previous);
}

bool GuiMesh::hasGeometry() const {
    return model_ && model_->mesh.vertexCount > 0;
}

void GuiMesh::takeColour(const float colour[4]) {
    for (int i = 0; i < 3; ++i)
        materialColours[1][i] = colour[i];
    alpha = colour[3];
}
