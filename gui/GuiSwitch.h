#pragma once

#include "gui/GuiStateMesh.h"

// A two-state switch: it stays PRESSED once pressed until told otherwise.
class GuiSwitch : public GuiStateMesh<4> {
  public:
    // Pointer logic, then the propagation to relatives.
    void onMouseMove(int x, int y) override;
    void onMouseUp(int x, int y, int button) override;
    void onMouseDown(int x, int y, int button) override;
    void draw() override;
};
