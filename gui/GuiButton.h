#pragma once

#include "gui/GuiStateMesh.h"

// A push button: NORMAL, OVER and PRESS, each with its own texture.
class GuiButton : public GuiStateMesh<3> {
  public:
    // Pointer logic, then the propagation to relatives.
    void onMouseMove(int x, int y) override;
    void onMouseUp(int x, int y, int button) override;
    void onMouseDown(int x, int y, int button) override;
    void draw() override;
};
