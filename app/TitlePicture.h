#pragma once

#include <cstdint>
#include <vector>

class TextureManager;

// The picture shown once after the intro: an 800 x 600 picture stretched to
// the screen, faded in, held and faded out over 300 steps.
class TitlePicture {
  public:
    static constexpr int kFirstSlot = 900;
    static constexpr int kTile = 256;
    static constexpr int kWidth = 800, kHeight = 600;

    explicit TitlePicture(TextureManager& textures) : textures_(textures) {}

    // rgba: 800 x 600 pixels; anything else shows black.
    void setPicture(std::vector<uint8_t> rgba) { picture_ = std::move(rgba); }
    // Draws one step; true when the fade has ended (the tiles are then
    // released).
    bool step();
    // The tiles' slots given back, for a skipped picture.
    void release();
    // The tile grid for a screen width: columns x rows, 0 x 0 when the width
    // has none.
    static void grid(int screenWidth, int& columns, int& rows);
    float alpha() const;

  private:
    void upload();

    TextureManager& textures_;
    std::vector<uint8_t> picture_;
    float fade_ = 0;
    bool uploaded_ = false;
    int columns_ = 0, rows_ = 0;
};
