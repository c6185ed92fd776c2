#include "gui/Font.h"

void Font::drawText3D(int, int, int, int, int, int, int, float, float) {}

void Font::drawText2D(int, int, int, int, int, int, int) {}
