#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TextureManager;

// A picture larger than the largest texture, cut into square tiles that are
// drawn side by side as screen sprites.
class TiledPicture {
  public:
    explicit TiledPicture(TextureManager& textures);
    ~TiledPicture();
    TiledPicture(const TiledPicture&) = delete;
    TiledPicture& operator=(const TiledPicture&) = delete;

    // Cuts width x height RGBA pixels into tiles of tileSize (the last column
    // and row padded with opaque black), each a texture with alpha. Tiles of
    // an earlier picture are released first. False when the sizes make no
    // picture or a tile got no slot.
    bool buildTiles(const uint8_t* pixels, int width, int height, int tileSize);
    // Draws the picture scaled to width x height at (x, y); centring moves it
    // by half the difference between that size and the picture's.
    void drawTiles(float x, float y, float width, float height, bool centreX, bool centreY);
    void releaseTiles();

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    int tileSlot(int column, int row) const {
        return slots_[static_cast<size_t>(row * columns_ + column)];
    }

  private:
    TextureManager& textures_;
    int tileSize_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    int imageWidth_ = 0;
    int imageHeight_ = 0;
    std::vector<int> slots_; // row by row
};
