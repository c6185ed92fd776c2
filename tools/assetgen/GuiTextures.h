#pragma once

#include <string>

// How a GUI model's state pictures look.
enum class GuiStyle { Button, ArrowLeft, ArrowRight, Panel, Cell, Frame, Field, Die };

// The four states in the order of their file suffixes.
constexpr const char* kGuiStates[4] = {"normal", "over", "press", "pressed"};

// Writes the picture of one state (0..3) for a model whose front is
// width x height menu units; the picture covers the model's outline box.
// cornerRadius is the model's outline radius (half the width for a disc,
// the rounding of an arrow's corners).
void writeGuiTexture(const std::string& path, GuiStyle style, int state, double width,
                     double height, double cornerRadius, double bevel);
