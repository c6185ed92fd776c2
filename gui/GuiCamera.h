#pragma once

#include "gui/GuiElement.h"

// The menu camera. Its children are not moved by it: it gives no frame.
class GuiCamera : public GuiElement {
  public:
    GuiCamera() : GuiElement(KIND_CAMERA) {}

    void update() override;
    // Sets the projection and the view, and keeps the view direction.
    void draw() override;
    // Why the camera's projection would not be finite (near equal to far,
    // an orthographic width or height of 0, a field of view of 0, ...), or
    // nullptr when it is.
    const char* projectionFault() const;

    int mode = 0;   // 0 perspective, otherwise orthographic
    float fov = 80; // degrees
    int width = 800;
    int height = 600;
    float nearPlane = 0;
    float farPlane = 1000;
    Vector3 direction; // written when the camera is drawn
    Matrix4 world;
};
