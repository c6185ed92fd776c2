#pragma once

#include "gui/TextPage.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class GeometryBuffer;
class Renderer;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

// Text id values with a meaning of their own in the callers' hands.
constexpr int kNoText = -1;      // no text yet: store in a new slot
constexpr int kReserveText = -2; // reserve a fixed-size slot first
constexpr int kNoSlot = -3;      // the reserve failed: nothing is stored or drawn

// One opened TrueType face with its colours and drop shadow, and the pages
// holding the texts rendered with it. Texts are named by their text id.
class Font {
  public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Stores the renderer, builds the quad and starts the text engine.
    int attach(Renderer& renderer);
    // 1 when the face opened (style reset to normal), else 0.
    int open(const std::string& path, int pointSize);
    // Style bits of SDL_ttf: 0 normal, 1 bold, 2 italic, 4 underline.
    void setStyle(int style);

    // textId -1 stores the text in a new slot and returns its id; another id
    // re-renders that slot. The id comes back unchanged when rendering fails,
    // -1 when the text fits no page.
    int addTextUnicode(std::u16string_view text, int textId);
    int addTextUtf8(const std::string& text, int textId);
    // The width in pixels of a line of text as the face lays it out, with
    // its own advances and kerning; 0 without a usable face.
    int textWidth(std::u16string_view text) const;
    // An empty slot sized for that many characters; its id, or -1.
    int reserveSlot(int characters);

    // Marks the page holding textId, or every page for -1, to be uploaded
    // when next drawn: changed texts show from then on.
    void uploadPages(int textId);
    void releasePages(int textId);

    // Quads at depth z in the current world transform (y up).
    void drawText3D(int textId, int x, int y, int w, int h, int centreX, int centreY, float alpha,
                    float z);
    // Screen sprites in pixels (y down).
    void drawText2D(int textId, int x, int y, int w, int h, int centreX, int centreY);

    // The page holding the id and its slot; nullptr when none does. A slot
    // pointer holds until the next text is added.
    const TextPage* pageOf(int textId) const;
    const TextSlot* slotOf(int textId) const;
    int pageCount() const { return static_cast<int>(pages_.size()); }
    const TextPage& page(int index) const { return *pages_[static_cast<size_t>(index)]; }
    bool isOpen() const { return face_ != nullptr; }
    int pointSize() const { return pointSize_; }
    int style() const { return style_; }
    Renderer* renderer() const { return renderer_; }

    float colour1[3] = {1, 1, 1};
    float colour2[3] = {1, 1, 1};
    float alpha = 1;
    float shadowColour[3] = {0, 0, 0};
    int shadowDx = 0;
    int shadowDy = 0;

  private:
    // Takes ownership of the rendered surface; see addTextUnicode.
    int storeRendered(SDL_Surface* rendered, int textId);
    // The last page when fits says yes there, else a new page when fits
    // says yes there; nullptr when even a new page is too small.
    template <class Fits> TextPage* pageWithRoom(Fits fits);
    TextPage* findPage(int textId);
    // The page holding textId, uploaded first when marked.
    const TextPage* pageToDraw(int textId);
    bool faceUsable() const;
    void drawPieces3D(const TextSlot& slot, int x, int y, const float* bottomColour,
                      const float* topColour, float pieceAlpha, float z);
    void drawPieces2D(const TextSlot& slot, int x, int y, const float* colour);

    Renderer* renderer_ = nullptr;
    TTF_Font* face_ = nullptr;
    int faceGeneration_ = -1; // the text engine's start the face belongs to
    std::vector<std::unique_ptr<TextPage>> pages_;
    int style_ = 0;
    int pointSize_ = 0;
    std::unique_ptr<GeometryBuffer> quad_;
};
