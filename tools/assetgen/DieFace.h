#pragma once

#include <cairo.h>

// The pips of a die face (1..6) inside the square (x, y, size): rounded,
// slightly sunk into the ivory, the single pip in red.
void drawPips(cairo_t* cr, double x, double y, double size, int face);

// A whole die face as a flat picture: a rounded ivory tile with soft
// shading, a drop shadow, and the pips.
void drawDieTile(cairo_t* cr, double x, double y, double size, int face);
