#pragma once

#include "gui/TextPage.h"

// One horizontal run of a placed text: a text that crosses the page's right
// edge continues in the next band and is drawn as several pieces.
struct TextPiece {
    int drawn = 0; // width drawn before this piece
    int width = 0;
    float u0 = 0, u1 = 0, v0 = 0, v1 = 0; // texture coordinates: pixels / 255
};

// Calls draw(piece) for every piece of the slot, left to right.
template <class Draw> void forEachTextPiece(const TextSlot& slot, Draw draw) {
    const int end = slot.x + slot.width;
    const int count = end >= TextPage::kSize
                          ? (end - TextPage::kSize + TextPage::kSize - 1) / TextPage::kSize + 1
                          : 1;
    int u = slot.x, v = slot.y, drawn = 0;
    for (int i = 0; i < count; ++i) {
        TextPiece piece;
        piece.drawn = drawn;
        if (u != 0)
            piece.width = slot.width >= 255 - u ? 255 - u : slot.width;
        else
            piece.width = slot.width - drawn < 255 ? slot.width - drawn : 255;
        piece.u0 = u / 255.0f;
        piece.u1 = (u + piece.width) / 255.0f;
        piece.v0 = v / 255.0f;
        piece.v1 = (v + slot.height) / 255.0f;
        draw(piece);
        drawn += piece.width;
        v += slot.height;
        u = 0;
    }
}
