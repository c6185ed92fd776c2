/*
 * Places texts in a 256 x 256 pixel surface and turns that surface into a texture. storeText and
 * reserve put a slot at the cursor without checking for room, so fitsText or fitsReserved has to
 * be asked first. Pixels reach the surface through copyColumn, and the texture shows them only
 * after the next upload. The renderer must outlive the page while a texture is held, since the
 * destructor releases it.
 */
#include "gui/TextPage.h"

#include "engine/Renderer.h"
#include "engine/StateSwitch.h"
#include "engine/texture/Texture.h"
#include "engine/texture/TextureManager.h"
#include "gui/TextEngine.h"

#include <SDL/SDL.h>

#include <algorithm>

TextPage::TextPage(Renderer* renderer) : renderer_(renderer) {}

TextPage::~TextPage() {
    release();
    if (surface_)
        SDL_FreeSurface(surface_);
}

bool TextPage::fitsText(int width, int height) const {
    if (cursorY_ + height >= kSize)
        return false;
    if (cursorX_ + width >= kSize) {
        // The bands needed beyond the first, rounded up: from cursor 200 a text 100 wide gives
        // (300 - 256 + 255) / 256 = 1, so a height of 20 needs 40 free rows.
        const int bands = (cursorX_ + width - kSize + kSize - 1) / kSize;
        if (cursorY_ + height * (bands + 1) >= kSize)
            return false;
    }
    return true;
}

// The reference returned points into slots_ and holds only until another slot is added.
const TextSlot& TextPage::storeText(const SDL_Surface& rendered) {
    slots_.push_back({takeTextId(), cursorX_, cursorY_, rendered.w, rendered.h});
    for (int column = 0; column < rendered.w; ++column) {
        copyColumn(rendered, column, cursorX_, cursorY_);
        // Raised before the wrap below, which takes the next band's top row from it.
        rowBottom_ = std::max(rowBottom_, cursorY_ + rendered.h);
        if (++cursorX_ == kSize) {
            cursorX_ = 0;
            cursorY_ = rowBottom_;
        }
    }
    cursorX_ += kGap;
    if (cursorX_ >= kSize) {
        cursorX_ = 0;
        cursorY_ = rowBottom_;
    }
    return slots_.back();
}

// The slot's last band must end inside the page: a text drawn from rows
// past the bottom would show the edge row stretched into streaks.
bool TextPage::fitsReserved(int charHeight, int charCount) const {
    const int end = cursorX_ + charHeight * charCount;
    // With 10 characters of 20 pixels from cursor 100, end is 300: the slot runs on into one more
    // band, 21 rows lower, and that band must end above row 256.
    const int y = end < kSize ? cursorY_ : cursorY_ + (end / kSize) * (charHeight + 1);
    return y + charHeight + 1 < kSize;
}

const TextSlot& TextPage::reserve(int charHeight, int charCount) {
    const int width = charHeight * charCount;
    const int end = cursorX_ + width;
    const int y = end < kSize ? cursorY_ : cursorY_ + (end / kSize) * (charHeight + 1);
    slots_.push_back({takeTextId(), cursorX_, cursorY_, width, charHeight + 1});
    // Past the edge the cursor follows the last band: an end of 300 leaves it at 44 + 5 = 49.
    cursorX_ = end < kSize ? end + kReservedGap : (end % kSize) + kReservedGap;
    cursorY_ = y;
    // The gap can push the cursor past the edge: the next text starts below
    // the slot, never outside the page.
    if (cursorX_ >= kSize) {
        cursorX_ = 0;
        cursorY_ = y + charHeight + 1;
    }
    return slots_.back();
}

bool TextPage::rewrite(int textId, const SDL_Surface& rendered) {
    auto* slot = const_cast<TextSlot*>(find(textId));
    if (!slot)
        return false;
    slot->height = rendered.h;
    slot->width = rendered.w - 1;
    // The slot keeps its place, and a wrap goes down by the new height, the same step
    // forEachTextPiece takes when it draws.
    int x = slot->x, y = slot->y;
    for (int column = 0; column < rendered.w; ++column) {
        copyColumn(rendered, column, x, y);
        if (++x >= kSize) {
            x = 0;
            y += rendered.h;
        }
    }
    return true;
}

const TextSlot* TextPage::find(int textId) const {
    // Ids only grow, so the slots are in id order.
    auto slot = std::lower_bound(slots_.begin(), slots_.end(), textId,
                                 [](const TextSlot& s, int id) { return s.textId < id; });
    // The id counter is shared by all pages, so a page's ids can have gaps: with slots 3 and 7, a
    // search for 5 stops at 7 and must give nullptr.
    return slot != slots_.end() && slot->textId == textId ? &*slot : nullptr;
}

void TextPage::copyColumn(const SDL_Surface& rendered, int column, int x, int y) {
    if (x < 0 || x >= kSize || !ensureSurface())
        return;
    const SDL_PixelFormat& format = *rendered.format;
    const int bytes = format.BytesPerPixel;
    const auto* source = static_cast<const uint8_t*>(rendered.pixels);
    auto* target = static_cast<uint8_t*>(surface_->pixels);
    for (int row = 0; row < rendered.h; ++row) {
        const int targetRow = y + row;
        if (targetRow < 0 || targetRow >= kSize)
            continue;
        const uint8_t* pixel = source + row * rendered.pitch + column * bytes;
        uint32_t value = 0;
        std::copy(pixel, pixel + std::min(bytes, 4), reinterpret_cast<uint8_t*>(&value));
        // A source without an alpha mask counts as fully clear.
        const uint32_t alpha = format.Amask ? (value & format.Amask) >> format.Ashift : 0;
        // The source colour is dropped: alpha 0x80 becomes 0x80FFFFFF, and alpha 0 clears the
        // whole word.
        const uint32_t out = alpha ? (alpha << 24) | 0x00FFFFFFu : 0;
        std::copy_n(reinterpret_cast<const uint8_t*>(&out), 4,
                    target + targetRow * surface_->pitch + x * 4);
    }
}

bool TextPage::ensureSurface() {
    if (!surface_) {
        // The masks put alpha in the top byte, where copyColumn writes it.
        surface_ = SDL_CreateRGBSurface(SDL_SWSURFACE, kSize, kSize, 32, 0x00FF0000, 0x0000FF00,
                                        0x000000FF, 0xFF000000);
        if (surface_)
            std::fill_n(static_cast<uint8_t*>(surface_->pixels), surface_->pitch * kSize, 0);
    }
    return surface_ != nullptr;
}

void TextPage::upload() {
    if (!renderer_)
        return;
    renderer_->setState(StateCategory::TextureCreation, StateSetting::ClampOn);
    // The old texture goes first, so a failure after this leaves the page with slot -1 and no
    // pending upload.
    release();
    TextureManager* textures = renderer_->textures();
    if (!textures || !ensureSurface())
        return;
    textureSlot_ = textures->createTexture(kSize, static_cast<const uint8_t*>(surface_->pixels),
                                           kSize, TextureFlags::Alpha);
}

void TextPage::uploadIfMarked() {
    if (uploadMarked_)
        upload();
}

// Also the end of a pending upload: upload itself starts here.
void TextPage::release() {
    uploadMarked_ = false;
    if (textureSlot_ < 0 || !renderer_)
        return;
    if (TextureManager* textures = renderer_->textures())
        textures->releaseTexture(textureSlot_);
    textureSlot_ = -1;
}
