/*
 * Renders strings with a TrueType face into pages of text slots and finds those slots again by
 * text id. A new text goes to the last page, or to a fresh one when it does not fit, and the id
 * handed back serves to rewrite, draw or look it up later. attach comes first: it stores the
 * renderer that new pages take and starts the text engine that open requires. Without a usable
 * face, adding text returns the id unchanged and measuring gives 0.
 */
#include "gui/Font.h"

#include "engine/geometry/GeometryBuffer.h"
#include "gui/TextEngine.h"

#include <SDL/SDL_ttf.h>

#include <algorithm>
#include <iterator>

// Constructor and destructor are defined here because the quad's unique_ptr needs the full
// GeometryBuffer type, which the header only declares.
Font::Font() = default;

Font::~Font() {
    pages_.clear();
    // A face opened before the text engine was stopped went with it.
    if (faceUsable())
        closeFace(face_);
}

int Font::attach(Renderer& renderer) {
    renderer_ = &renderer;
    quad_ =
        std::make_unique<GeometryBuffer>(GeometryFlags::Colour | GeometryFlags::Texture, &renderer);
    // Corners 0 and 1 are the bottom ones, 2 and 3 the top ones. The two triangles wind in
    // opposite directions, so the quad shows whole only with culling off, as drawText3D sets it.
    if (quad_->create(4, 6) && quad_->lockIndices()) {
        quad_->setFace(0, 0, 1, 3);
        quad_->setFace(1, 0, 2, 3);
        quad_->unlockIndices();
    }
    return initTextEngine();
}

int Font::open(const std::string& path, int pointSize) {
    if (!textEngineStarted())
        return 0;
    // The new face is opened before the old one is closed, so a failed open leaves the font as it
    // was.
    TTF_Font* face = openFace(path.c_str(), pointSize);
    if (!face)
        return 0;
    if (faceUsable())
        closeFace(face_);
    face_ = face;
    faceGeneration_ = textEngineGeneration();
    pointSize_ = pointSize;
    // Must follow the face and its generation, or setStyle would not reach the new face.
    setStyle(0);
    return 1;
}

void Font::setStyle(int style) {
    style_ = style;
    if (faceUsable())
        TTF_SetFontStyle(face_, style);
}

// A face goes when the text engine stops. A pointer from an earlier start of the engine must be
// neither used nor closed, and the generation tells it apart.
bool Font::faceUsable() const {
    return face_ && faceGeneration_ == textEngineGeneration();
}

int Font::addTextUnicode(std::u16string_view text, int textId) {
    if (!faceUsable())
        return textId;
    // SDL_ttf wants a terminated string of 16-bit units.
    std::u16string terminated(text);
    const SDL_Color white = {255, 255, 255, 0};
    return storeRendered(TTF_RenderUNICODE_Blended(
                             face_, reinterpret_cast<const Uint16*>(terminated.c_str()), white),
                         textId);
}

int Font::addTextUtf8(const std::string& text, int textId) {
    if (!faceUsable())
        return textId;
    // White, so that the colours modulated in at drawing time come out as given.
    const SDL_Color white = {255, 255, 255, 0};
    return storeRendered(TTF_RenderUTF8_Blended(face_, text.c_str(), white), textId);
}

int Font::textWidth(std::u16string_view text) const {
    if (!faceUsable() || text.empty())
        return 0;
    std::u16string terminated(text);
    int width = 0, height = 0;
    if (TTF_SizeUNICODE(face_, reinterpret_cast<const Uint16*>(terminated.c_str()), &width,
                        &height) != 0)
        return 0;
    return width;
}

// Past the null check, each path reaches the SDL_FreeSurface below. An id that no page holds
// stores nothing and comes back unchanged.
int Font::storeRendered(SDL_Surface* rendered, int textId) {
    if (!rendered)
        return textId;
    int result = textId;
    if (textId == kNoText) {
        const int w = rendered->w, h = rendered->h;
        TextPage* page = pageWithRoom([w, h](const TextPage& p) { return p.fitsText(w, h); });
        result = page ? page->storeText(*rendered).textId : kNoText;
    } else if (TextPage* page = findPage(textId)) {
        page->rewrite(textId, *rendered);
    }
    SDL_FreeSurface(rendered);
    return result;
}

// The slot is sized by estimate, fractions cut off: a point size of 24 and 10 characters give a
// height of 26 and room for 15 characters.
int Font::reserveSlot(int characters) {
    // A negative count from a script would move the cursor off the page.
    const int charHeight = std::max(0, static_cast<int>(pointSize_ * 1.1));
    const int charCount = std::max(0, static_cast<int>(characters * 1.5));
    TextPage* page = pageWithRoom([charHeight, charCount](const TextPage& p) {
        return p.fitsReserved(charHeight, charCount);
    });
    return page ? page->reserve(charHeight, charCount).textId : kNoText;
}

// Earlier pages are not tried again even if they have room: filling just the last one keeps the id
// ranges in page order for the binary search in pageOf.
template <class Fits> TextPage* Font::pageWithRoom(Fits fits) {
    if (!pages_.empty() && fits(*pages_.back()))
        return pages_.back().get();
    auto fresh = std::make_unique<TextPage>(renderer_);
    // A fresh page that is too small is dropped before it joins the list. The callers fill a
    // returned page at once, so pageOf can read the first slot of each page.
    if (!fits(*fresh))
        return nullptr;
    pages_.push_back(std::move(fresh));
    return pages_.back().get();
}

TextPage* Font::findPage(int textId) {
    return const_cast<TextPage*>(static_cast<const Font*>(this)->pageOf(textId));
}

// With pages starting at ids 1, 40 and 90, id 57 makes the search stop at the page of 90, and the
// one before it, from 40, is checked.
const TextPage* Font::pageOf(int textId) const {
    // Pages hold ranges of ids in creation order: the last page starting at
    // or before the id is the only one that can hold it.
    auto after =
        std::upper_bound(pages_.begin(), pages_.end(), textId,
                         [](int id, const auto& page) { return id < page->slots()[0].textId; });
    if (after == pages_.begin())
        return nullptr;
    const TextPage* page = std::prev(after)->get();
    return page->find(textId) ? page : nullptr;
}

const TextPage* Font::pageToDraw(int textId) {
    TextPage* page = findPage(textId);
    if (page)
        page->uploadIfMarked();
    return page;
}

const TextSlot* Font::slotOf(int textId) const {
    const TextPage* page = pageOf(textId);
    return page ? page->find(textId) : nullptr;
}

void Font::uploadPages(int textId) {
    for (auto& page : pages_)
        if (textId == kNoText || page->find(textId))
            page->markForUpload();
}

void Font::releasePages(int textId) {
    for (auto& page : pages_)
        if (textId == kNoText || page->find(textId))
            page->release();
}
