// Drawing placed texts: quads in the world for 3D labels, sprites on screen.
#include "gui/Font.h"

#include "engine/Renderer.h"
#include "engine/StateSwitch.h"
#include "engine/geometry/GeometryBuffer.h"
#include "engine/geometry/GeometryDraw.h"
#include "engine/texture/TextureManager.h"
#include "gui/TextPieces.h"

namespace {

// Without a texture manager nothing is bound and the drawing goes on.
void bindPage(Renderer& renderer, const TextPage& page) {
    if (TextureManager* textures = renderer.textures())
        textures->bindTexture(page.textureSlot());
}

// Shifts x and y in place, so shadow and text move together. A text 120 wide in a box of 200 moves
// right by 40; one 260 wide moves left by 30 and sticks out equally on both sides. The box serves
// for centring alone: it neither clips nor scales.
void centre(const TextSlot& slot, int w, int h, int centreX, int centreY, int& x, int& y) {
    if (centreX)
        x += (w - slot.width) / 2;
    if (centreY)
        y += (h - slot.height) / 2;
}

} // namespace

void Font::drawText3D(int textId, int x, int y, int w, int h, int centreX, int centreY,
                      float textAlpha, float z) {
    if (!renderer_)
        return;
    // Fetched before binding, because this call uploads a page whose texts have changed.
    const TextPage* page = pageToDraw(textId);
    if (page) {
        const TextSlot& slot = *page->find(textId);
        renderer_->setState(StateCategory::Culling, StateSetting::CullNone);
        renderer_->setState(StateCategory::Stage0, StateSetting::Stage0Textured);
        renderer_->setState(StateCategory::Lighting, StateSetting::Off);
        renderer_->setState(StateCategory::Stage0, StateSetting::TextureModulate);
        renderer_->setState(StateCategory::Blending, StateSetting::BlendAlpha);
        bindPage(*renderer_, *page);
        centre(slot, w, h, centreX, centreY, x, y);
        // The caller's alpha and the font's own multiply: 0.5 and 0.5 draw at 0.25. The shadow
        // fades by the same factor.
        const float pieceAlpha = textAlpha * alpha;
        if (shadowDx != 0 && shadowDy != 0)
            drawPieces3D(slot, x + shadowDx, y + shadowDy, shadowColour, shadowColour, pieceAlpha,
                         z);
        // Drawn after the shadow so that it blends over it. colour2 goes to the bottom edge and
        // colour1 to the top, which gives a vertical gradient when they differ.
        drawPieces3D(slot, x, y, colour2, colour1, pieceAlpha, z);
    }
    // Culling takes no value 1: this changes nothing, so culling stays as
    // the text left it, as the menus have always had it.
    renderer_->setState(StateCategory::Culling, StateSetting::On);
    // These resets run even when no page holds the id. They set fixed values and do not restore
    // the earlier ones, so a caller that wants lighting off or blending on must set it again after
    // each text.
    renderer_->setState(StateCategory::Lighting, StateSetting::On);
    renderer_->setState(StateCategory::Blending, StateSetting::Off);
}

// All pieces share the one quad: it is filled and drawn for a piece before the next piece
// overwrites it. A failed lock loses that piece and the others still draw.
void Font::drawPieces3D(const TextSlot& slot, int x, int y, const float* bottomColour,
                        const float* topColour, float pieceAlpha, float z) {
    GeometryBuffer& quad = *quad_;
    forEachTextPiece(slot, [&](const TextPiece& piece) {
        if (!quad.lockVertices())
            return;
        // piece.drawn is the piece's offset from the start of the text: with x at 10 and an offset
        // of 100, its left edge is at 110.
        const float left = static_cast<float>(x + piece.drawn);
        const float right = left + static_cast<float>(piece.width);
        const float bottom = static_cast<float>(y);
        const float top = static_cast<float>(y + slot.height);
        // y points up here, so the page's lower rows go to the bottom corners.
        quad.setPosition(0, left, bottom, z);
        // The corner numbers must match the faces set up in attach, and the texture coordinates
        // and colours below use the same numbering.
        quad.setPosition(1, right, bottom, z);
        quad.setPosition(2, left, top, z);
        quad.setPosition(3, right, top, z);
        quad.setUv0(0, piece.u0, piece.v1);
        quad.setUv0(1, piece.u1, piece.v1);
        quad.setUv0(2, piece.u0, piece.v0);
        quad.setUv0(3, piece.u1, piece.v0);
        for (int i = 0; i < 4; ++i) {
            const float* c = i < 2 ? bottomColour : topColour;
            quad.setColourAlpha(i, c[0], c[1], c[2], pieceAlpha);
        }
        quad.unlockVertices();
        drawGeometry(*renderer_, quad);
    });
}

// Unlike the 3D version, this turns depth off, uses sprites instead of the quad, and takes a
// single colour with no alpha.
void Font::drawText2D(int textId, int x, int y, int w, int h, int centreX, int centreY) {
    if (!renderer_)
        return;
    const TextPage* page = pageToDraw(textId);
    if (page) {
        const TextSlot& slot = *page->find(textId);
        renderer_->setState(StateCategory::Culling, StateSetting::CullNone);
        renderer_->setState(StateCategory::Stage0, StateSetting::Stage0Textured);
        renderer_->setState(StateCategory::Depth, StateSetting::Off);
        renderer_->setState(StateCategory::Lighting, StateSetting::Off);
        renderer_->setState(StateCategory::Stage0, StateSetting::TextureModulate);
        bindPage(*renderer_, *page);
        renderer_->setState(StateCategory::Blending, StateSetting::BlendAlpha);
        centre(slot, w, h, centreX, centreY, x, y);
        // y runs down here, so a positive shadowDy puts the shadow below the text, while in the
        // world it lies above.
        if (shadowDx != 0 && shadowDy != 0)
            drawPieces2D(slot, x + shadowDx, y + shadowDy, shadowColour);
        drawPieces2D(slot, x, y, colour1);
    }
    // Culling takes no value 1: this changes nothing, so culling stays as
    // the text left it, as the menus have always had it.
    renderer_->setState(StateCategory::Culling, StateSetting::On);
    // Depth was switched off for the sprites and has to come back on for what is drawn next.
    renderer_->setState(StateCategory::Depth, StateSetting::On);
    renderer_->setState(StateCategory::Lighting, StateSetting::On);
    renderer_->setState(StateCategory::Blending, StateSetting::Off);
}

// Screen y and page rows both run downwards, so v0 stays with the top edge and needs no swap as in
// drawPieces3D.
void Font::drawPieces2D(const TextSlot& slot, int x, int y, const float* colour) {
    forEachTextPiece(slot, [&](const TextPiece& piece) {
        renderer_->drawSprite(static_cast<float>(x + piece.drawn), static_cast<float>(y),
                              static_cast<float>(piece.width), static_cast<float>(slot.height),
                              piece.u0, piece.v0, piece.u1, piece.v1, colour[0], colour[1],
                              colour[2]);
    });
}
