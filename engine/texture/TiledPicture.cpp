/*
 * Cuts a picture into tile textures and draws them edge to edge. buildTiles copies the pixels tile
 * by tile and stores the slots row by row, the order in which drawTiles looks them up through
 * tileSlot. The slots belong to this object, which gives them back on rebuilding and on
 * destruction, so the texture manager must outlive it.
 */
#include "engine/texture/TiledPicture.h"

#include "engine/StateSwitch.h"
#include "engine/texture/TextureManager.h"

#include <algorithm>
#include <cstring>

TiledPicture::TiledPicture(TextureManager& textures) : textures_(textures) {}

TiledPicture::~TiledPicture() {
    releaseTiles();
}

bool TiledPicture::buildTiles(const uint8_t* pixels, int width, int height, int tileSize) {
    releaseTiles();
    if (!pixels || width < 1 || height < 1 || tileSize < 1)
        return false;
    tileSize_ = tileSize;
    imageWidth_ = width;
    imageHeight_ = height;
    // Rounded up, so a partly filled tile counts: a width of 300 with tiles of 256 gives 2
    // columns, the second with 44 picture pixels.
    columns_ = (width + tileSize - 1) / tileSize;
    rows_ = (height + tileSize - 1) / tileSize;
    std::vector<uint8_t> tile(static_cast<size_t>(tileSize) * tileSize * 4);
    bool allPlaced = true;
    for (int row = 0; row < rows_; ++row)
        for (int column = 0; column < columns_; ++column) {
            const int left = column * tileSize, top = row * tileSize;
            const int inside = std::min(tileSize, width - left);
            for (int y = 0; y < tileSize; ++y) {
                uint8_t* out = tile.data() + static_cast<size_t>(y) * tileSize * 4;
                int copied = 0;
                if (top + y < height) {
                    copied = inside;
                    std::memcpy(out, pixels + (static_cast<size_t>(top + y) * width + left) * 4,
                                static_cast<size_t>(copied) * 4);
                }
                // The buffer is reused for the next tile, so the rest of each row must be
                // overwritten or pixels of the previous tile would show up there. Rows below the
                // picture have copied at 0 and are filled whole.
                for (int x = copied; x < tileSize; ++x)
                    std::memcpy(out + static_cast<size_t>(x) * 4, "\0\0\0\xFF", 4);
            }
            const int slot =
                textures_.createTexture(tileSize, tile.data(), tileSize, TextureFlags::Alpha);
            allPlaced = allPlaced && slot >= 0;
            // A failed tile is stored too, as -1, to keep the index row * columns_ + column right
            // for the tiles after it.
            slots_.push_back(slot);
        }
    return allPlaced;
}

void TiledPicture::drawTiles(float x, float y, float width, float height, bool centreX,
                             bool centreY) {
    // Also keeps the divisions below from meeting an image size of 0, as there are slots only
    // after a valid size was stored.
    if (slots_.empty())
        return;
    if (centreX)
        x += (width - imageWidth_) / 2;
    if (centreY)
        y += (height - imageHeight_) / 2;
    const float scaleX = width / imageWidth_, scaleY = height / imageHeight_;
    Renderer& renderer = textures_.renderer();
    renderer.setState(StateCategory::Stage0, StateSetting::Stage0Textured);
    for (int row = 0; row < rows_; ++row)
        for (int column = 0; column < columns_; ++column) {
            const int left = column * tileSize_, top = row * tileSize_;
            const float shownWidth = static_cast<float>(std::min(tileSize_, imageWidth_ - left));
            const float shownHeight = static_cast<float>(std::min(tileSize_, imageHeight_ - top));
            textures_.bindTexture(tileSlot(column, row));
            // Only the picture's part of an edge tile is drawn, 44 of 256 pixels ending at texture
            // coordinate 0.171875, so the padding stays hidden.
            renderer.drawSprite(x + left * scaleX, y + top * scaleY, shownWidth * scaleX,
                                shownHeight * scaleY, 0, 0, shownWidth / tileSize_,
                                shownHeight / tileSize_, 1, 1, 1);
        }
}

void TiledPicture::releaseTiles() {
    for (int slot : slots_)
        textures_.releaseTexture(slot);
    slots_.clear();
    columns_ = rows_ = 0;
}
