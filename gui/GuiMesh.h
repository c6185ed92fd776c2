#pragma once

#include "engine/math/Matrix4.h"

#include <string>

class GuiElement;
class GuiSystem;
struct GuiModel;

// The drawable part of buttons, switches, options, text fields and
// graphics: a 3DS model shared by path, its material and its world matrix.
class GuiMesh {
  public:
    GuiMesh() = default;
    virtual ~GuiMesh();
    GuiMesh(const GuiMesh&) = delete;
    GuiMesh& operator=(const GuiMesh&) = delete;

    // Shares the model of that file (an empty one when it cannot be read)
    // and takes its label depth.
    void loadMesh(const std::string& path);
    // nullptr before loadMesh.
    GuiModel* model() const { return model_; }
    // Whether there is geometry to draw or hit.
    bool hasGeometry() const;
    // Whether the pointer's ray through the menu camera (the element of id
    // 1 of gui) crosses the model; false without system, renderer, camera or
    // geometry.
    bool pointerOver(GuiSystem* gui, int x, int y);
    // The model with the state's texture (-1: keep the last one), then,
    // when asked, the element's label at labelDepth in its local space.
    void drawMesh(const GuiElement& element, int stateTexture, float labelDepth, bool label);
    // The colour of the element's transform pass.
    void takeColour(const float colour[4]);

    int cull = 1; // cull counter-clockwise when set
    int lighting = 1;
    int texture = -1; // -1: untextured
    // In the order of the texture's material record; the second follows the
    // element's colour.
    float materialColours[3][3] = {{0.4f, 0.4f, 0.4f}, {0.8f, 0.8f, 0.8f}, {1, 1, 1}};
    float power = 0;
    float alpha = 1;
    float top = 0; // label depth: the model's largest z plus 0.5
    Matrix4 world;

  private:
    bool mayCross(Vector3 point, Vector3 direction);

    GuiModel* model_ = nullptr;
    // The model's bounding sphere in its own space, for a quick miss;
    // made again when the model changes.
    const GuiModel* boundsModel_ = nullptr;
    Vector3 boundsCentre_;
    float boundsRadius_ = 0;
};
