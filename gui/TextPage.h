#pragma once

#include <vector>

struct SDL_Surface;
class Renderer;

// One text placed in a page: its id, where it starts and its size in pixels.
struct TextSlot {
    int textId = -1;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// One 256 x 256 atlas of white, alpha-only texts. Texts are written column
// by column from a cursor that moves right and wraps to the next band, so a
// text wider than the page continues at the left edge one band lower.
class TextPage {
  public:
    static constexpr int kSize = 256;
    static constexpr int kGap = 8;         // columns left between two texts
    static constexpr int kReservedGap = 5; // columns left after a reserved slot

    explicit TextPage(Renderer* renderer);
    ~TextPage();
    TextPage(const TextPage&) = delete;
    TextPage& operator=(const TextPage&) = delete;

    // Whether a rendered text of that size can start at the cursor.
    bool fitsText(int width, int height) const;
    // Copies the text's alpha from the cursor on and gives it the next id.
    const TextSlot& storeText(const SDL_Surface& rendered);
    // Whether a slot for charCount characters of charHeight pixels fits.
    bool fitsReserved(int charHeight, int charCount) const;
    // An empty slot charHeight x charCount wide and charHeight + 1 high (both
    // counts at least 0).
    const TextSlot& reserve(int charHeight, int charCount);
    // Writes a new rendering over the slot of that id; false when the page
    // does not hold it. Every write stays inside the page.
    bool rewrite(int textId, const SDL_Surface& rendered);

    // nullptr when the page holds no slot of that id. Every page gets its
    // first slot when it is made, and ids only grow.
    const TextSlot* find(int textId) const;
    const std::vector<TextSlot>& slots() const { return slots_; }

    // The page's texture in the renderer's table, replaced by upload.
    void upload();
    // Releasing also drops a pending upload.
    void release();
    int textureSlot() const { return textureSlot_; }
    // Many texts of a page change in one frame (a sheet refresh): each asks
    // for an upload, and the page is uploaded once, when next drawn.
    void markForUpload() { uploadMarked_ = true; }
    bool uploadMarked() const { return uploadMarked_; }
    void uploadIfMarked();

    int cursorX() const { return cursorX_; }
    int cursorY() const { return cursorY_; }
    int rowBottom() const { return rowBottom_; }
    // The page's pixels (ARGB words, row by row); nullptr before a write.
    const SDL_Surface* surface() const { return surface_; }

  private:
    // One source column into page column x from row y, clipped to the page.
    void copyColumn(const SDL_Surface& rendered, int column, int x, int y);
    bool ensureSurface();

    Renderer* renderer_;
    int cursorX_ = 0;
    int cursorY_ = 0;
    int rowBottom_ = 0;
    std::vector<TextSlot> slots_;
    int textureSlot_ = -1;
    bool uploadMarked_ = false;
    SDL_Surface* surface_ = nullptr;
};
