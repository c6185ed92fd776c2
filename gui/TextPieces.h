#pragma once

#include "gui/TextPage.h"

#include <algorithm>

// One horizontal run of a placed text: a text that crosses the page's right
// edge continues in the next band and is drawn as several pieces. The pieces
// read every column the text was written into (0 to 255 of each band) at
// texel scale, so a text shows with the spacing the font gave it, with no
// column left out at a band's edge and no stretch along the line.
struct TextPiece {
    int drawn = 0; // width drawn before this piece
    int width = 0;
    float u0 = 0, u1 = 0, v0 = 0, v1 = 0; // texture coordinates: pixels / page size
};

// Calls draw(piece) for every piece of the slot, left to right.
template <class Draw> void forEachTextPiece(const TextSlot& slot, Draw draw) {
    constexpr float kPage = static_cast<float>(TextPage::kSize);
    int u = slot.x, v = slot.y, drawn = 0;
    do {
        TextPiece piece;
        piece.drawn = drawn;
        piece.width = std::min(slot.width - drawn, TextPage::kSize - u);
        piece.u0 = static_cast<float>(u) / kPage;
        piece.u1 = static_cast<float>(u + piece.width) / kPage;
        piece.v0 = static_cast<float>(v) / kPage;
        piece.v1 = static_cast<float>(v + slot.height) / kPage;
        draw(piece);
        drawn += piece.width;
        v += slot.height;
        u = 0;
    } while (drawn < slot.width);
}
