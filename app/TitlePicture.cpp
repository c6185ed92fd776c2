/*
 * Cuts an 800 x 600 RGBA picture, stretched to the screen, into 256-pixel texture tiles and draws
 * them with one shared opacity. The first step builds the tiles from the renderer's screen size;
 * every step then draws, advances the fade and, at its end, gives the slots back. The grid in
 * columns_ and rows_ tells drawing and release which slots are in use. The picture must be set
 * before the first step, as the tiles are built once.
 */
#include "app/TitlePicture.h"

#include "engine/StateSwitch.h"
#include "engine/texture/TextureManager.h"

#include <algorithm>

namespace {

constexpr float kFadeStep = 0.01f;
constexpr float kFadeEnd = 3;

// One channel of the 800 x 600 picture, bilinear between the pixel, its
// right neighbour (itself in the last column) and the row below (none in
// the last two rows).
float sample(const std::vector<uint8_t>& picture, float x, float y, int channel) {
    const int w = TitlePicture::kWidth, h = TitlePicture::kHeight;
    int x0 = std::clamp(int(x), 0, w - 1), y0 = std::clamp(int(y), 0, h - 1);
    int x1 = x0 < w - 1 ? x0 + 1 : x0;
    int y1 = y0 < h - 2 ? y0 + 1 : y0;
    float fx = x - float(x0), fy = y0 == y1 ? 0 : y - float(y0);
    auto at = [&](int px, int py) {
        return float(picture[size_t(py * w + px) * 4 + size_t(channel)]);
    };
    float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * fx;
    float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * fx;
    return top + (bottom - top) * fy;
}

} // namespace

// Enough 256-pixel tiles to cover the screen: 640 needs 2.5 columns, so 3. With 0 x 0 nothing is
// drawn, though the fade still runs its full length.
void TitlePicture::grid(int screenWidth, int& columns, int& rows) {
    switch (screenWidth) {
    case 640:
        columns = 3, rows = 2;
        break;
    case 800:
    case 1024:
        columns = 4, rows = 3;
        break;
    case 1280:
        columns = 5, rows = 4;
        break;
    default:
        columns = rows = 0;
    }
}

void TitlePicture::upload() {
    Renderer& renderer = textures_.renderer();
    const int width = renderer.screenWidth(), height = renderer.screenHeight();
    grid(width, columns_, rows_);
    const bool hasPicture = picture_.size() == size_t(kWidth) * kHeight * 4;
    std::vector<uint8_t> tile(size_t(kTile) * kTile * 4);
    for (int row = 0; row < rows_; ++row)
        for (int column = 0; column < columns_; ++column) {
            for (int ty = 0; ty < kTile; ++ty)
                for (int tx = 0; tx < kTile; ++tx) {
                    // Screen position of this tile pixel. At width 800 the fourth column starts at
                    // 768, so its pixels from tx 32 on lie outside and stay black.
                    int x = column * kTile + tx, y = row * kTile + ty;
                    uint8_t* out = &tile[size_t(ty * kTile + tx) * 4];
                    bool inside = hasPicture && x < width && y < height;
                    for (int c = 0; c < 3; ++c)
                        out[c] = inside ? uint8_t(sample(picture_, float(x) * kWidth / float(width),
                                                         float(y) * kHeight / float(height), c) +
                                                  0.5f)
                                        : 0;
                    out[3] = 255;
                }
            // Five slots per row whatever the grid, the widest having five columns: row 1 starts
            // at slot 905 even with three. Drawing and release must use the same formula.
            textures_.createTextureRect(kFirstSlot + row * 5 + column, kTile, tile.data(), kTile,
                                        TextureFlags::Clamp);
        }
    picture_.clear();
    uploaded_ = true;
}

// Rises, holds, then falls: fade_ 0.5 gives 0.5, 1.5 gives 1 and 2.25 gives 0.75.
float TitlePicture::alpha() const {
    if (fade_ <= 1)
        return fade_;
    return fade_ <= 2 ? 1 : kFadeEnd - fade_;
}

bool TitlePicture::step() {
    if (!uploaded_)
        upload();
    Renderer& renderer = textures_.renderer();
    renderer.setState(StateCategory::Blending, StateSetting::On);
    renderer.setState(StateCategory::Stage0, StateSetting::Stage0Textured);
    const float a = alpha();
    for (int row = 0; row < rows_; ++row)
        for (int column = 0; column < columns_; ++column) {
            textures_.bindTexture(kFirstSlot + row * 5 + column);
            renderer.drawSpriteRGBA(float(kTile * column), float(kTile * row), kTile, kTile, 0, 0,
                                    1, 1, 1, 1, 1, a);
        }
    renderer.setState(StateCategory::Blending, StateSetting::Off);
    fade_ += kFadeStep;
    if (fade_ < kFadeEnd)
        return false;
    // Held at the end value so that alpha stays at 0 instead of going negative.
    fade_ = kFadeEnd;
    release();
    return true;
}

void TitlePicture::release() {
    for (int row = 0; row < rows_; ++row)
        for (int column = 0; column < columns_; ++column)
            textures_.releaseTexture(kFirstSlot + row * 5 + column);
    // An empty grid makes a second release, or a further step, touch no slots.
    rows_ = columns_ = 0;
}
