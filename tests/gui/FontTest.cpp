/*
 * Covers how a Font stores rendered texts: ids from a counter shared by the fonts, slots on pages,
 * and textures made from those pages. Most tests add a text, then look up its slot and page by id
 * and compare sizes or the alpha of the pixels. Reserved slots are rewritten later by passing
 * their id back in. The remaining tests deal with faces that are missing or outlive the text
 * engine, with page overflow, and with the upload, draw and release of textures.
 */
#include "gui/Font.h"
#include "gui/TextEngine.h"
#include "gui/TextPieces.h"

#include "GuiTestSupport.h"

#include <SDL/SDL_ttf.h>

#include <string>
#include <vector>

namespace {

struct FontTest : ::testing::Test {
    void SetUp() override {
        ASSERT_EQ(font.attach(gpu.renderer), 1);
        ASSERT_EQ(font.open(kFontPath, 22), 1);
    }

    // The alpha of the slot's pixels, row by row.
    std::vector<uint8_t> alphaOf(const Font& f, int textId) {
        const TextPage* page = f.pageOf(textId);
        const TextSlot* slot = f.slotOf(textId);
        std::vector<uint8_t> alpha;
        for (int y = slot->y; y < slot->y + slot->height; ++y)
            for (int x = slot->x; x < slot->x + slot->width; ++x)
                alpha.push_back(static_cast<uint8_t>(pagePixel(page->surface(), x, y) >> 24));
        return alpha;
    }

    RecordedRenderer gpu;
    Font font;
};

TEST_F(FontTest, TextIdsIncreaseAcrossFonts) {
    Font other;
    ASSERT_EQ(other.attach(gpu.renderer), 1);
    ASSERT_EQ(other.open(kFontPath, 12), 1);
    const int first = font.addTextUtf8("Jouer", kNoText);
    const int second = other.addTextUtf8("Options", kNoText);
    // Reserving takes an id from the same counter as adding a text, and peekTextId shows the next
    // one without using it up.
    const int reserved = font.reserveSlot(4);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(reserved, second + 1);
    EXPECT_EQ(peekTextId(), reserved + 1);
    EXPECT_NE(other.slotOf(second), nullptr);
    EXPECT_EQ(font.slotOf(second), nullptr) << "each font holds only its own texts";
    EXPECT_EQ(font.pageCount(), 1);
}

TEST_F(FontTest, AReservedSlotIsSizedForItsCharactersAndTakesARenderingNarrowerByOne) {
    const int id = font.reserveSlot(10);
    const TextSlot* slot = font.slotOf(id);
    ASSERT_NE(slot, nullptr);
    // The 360 columns exceed the page's width of 256, so a slot can run across the right edge and
    // be drawn in pieces.
    EXPECT_EQ(slot->width, 24 * 15);
    EXPECT_EQ(slot->height, 25);

    // The call still hands out an id with a slot of its own; only the width is held at zero.
    const int empty = font.reserveSlot(-3);
    EXPECT_EQ(font.slotOf(empty)->width, 0) << "a negative count reserves nothing";
    EXPECT_GE(font.page(0).cursorX(), 0);

    // A fresh copy of the same text supplies the natural width to compare with. Writing into the
    // reserved slot shrinks it from 360 to that width less one.
    const int measured = font.addTextUtf8("Alice", kNoText);
    const int renderedWidth = font.slotOf(measured)->width;
    EXPECT_EQ(font.addTextUtf8("Alice", id), id);
    EXPECT_EQ(font.slotOf(id)->width, renderedWidth - 1);
    // The number of pixels divided by the rows gives the columns, so this checks the pixels read
    // against the slot's new width.
    EXPECT_EQ(alphaOf(font, id).size() / static_cast<size_t>(font.slotOf(id)->height),
              static_cast<size_t>(renderedWidth - 1));
}

TEST_F(FontTest, FrenchLettersRenderAsTheirOwnGlyphs) {
    // Each letter must render from its UTF-16 unit, not from a cut-down
    // byte (œ U+0153 would become S, é U+00E9 would stay é only in Latin-1).
    struct Case {
        std::u16string utf16;
        std::string utf8;
        std::u16string lookalike;
    } cases[] = {{u"œ", "œ", u"S"}, {u"é", "é", u"e"}, {u"à", "à", u"a"}, {u"ç", "ç", u"c"},
                 {u"’", "’", u"'"}, {u"'", "'", u"`"}, {u"Ê", "Ê", u"E"}};
    // The UTF-16 and UTF-8 routes must give identical pixels for a letter, and both must differ
    // from its lookalike. The second check catches the case where both routes go wrong in the same
    // way.
    for (const Case& c : cases) {
        const int wide = font.addTextUnicode(c.utf16, kNoText);
        const int narrow = font.addTextUtf8(c.utf8, kNoText);
        const int other = font.addTextUnicode(c.lookalike, kNoText);
        // A failed rendering has no slot to read, so the test stops before alphaOf would use it.
        ASSERT_GE(wide, 0);
        ASSERT_GE(narrow, 0);
        EXPECT_EQ(alphaOf(font, wide), alphaOf(font, narrow)) << c.utf8;
        EXPECT_NE(alphaOf(font, wide), alphaOf(font, other)) << c.utf8;
    }
}

// What the pieces of a slot show, read back from its page as drawn: the
// alpha of each row, left to right across the pieces.
std::vector<std::vector<uint8_t>> drawnAlpha(const Font& f, int textId) {
    const TextSlot& slot = *f.slotOf(textId);
    const SDL_Surface* page = f.pageOf(textId)->surface();
    std::vector<std::vector<uint8_t>> rows(static_cast<size_t>(slot.height));
    forEachTextPiece(slot, [&](const TextPiece& piece) {
        // Texture coordinates are fractions of the page; adding one half before the cut rounds to
        // the nearest pixel, so 60 / 256 comes back as 60 and not 59.
        const int u = static_cast<int>(piece.u0 * TextPage::kSize + 0.5f);
        const int v = static_cast<int>(piece.v0 * TextPage::kSize + 0.5f);
        for (int row = 0; row < slot.height; ++row)
            for (int column = 0; column < piece.width; ++column)
                rows[static_cast<size_t>(row)].push_back(
                    static_cast<uint8_t>(pagePixel(page, u + column, v + row) >> 24));
    });
    return rows;
}

// The score sheet writes short numbers into many reserved slots of one
// font: each shows the whole text, none reaches past a page's bottom and
// no text spoils a neighbour.
TEST_F(FontTest, EveryReservedSlotShowsItsWholeRewrittenText) {
    Font sheet;
    ASSERT_EQ(sheet.attach(gpu.renderer), 1);
    ASSERT_EQ(sheet.open(kFontPath, 16), 1);
    // Stored before the cells are reserved, this copy shows what a correct rendering looks like.
    const int reference = sheet.addTextUtf8("10", kNoText);
    // A rewritten slot is one column narrower than the rendering.
    auto expected = drawnAlpha(sheet, reference);
    for (auto& row : expected)
        row.pop_back();
    std::vector<int> cells;
    // The slots are all reserved before the first is written, and compared only after the last is
    // written. A text that spilled into a neighbour would therefore show up.
    for (int cell = 0; cell < 40; ++cell)
        cells.push_back(sheet.reserveSlot(5));
    for (int cell : cells)
        ASSERT_EQ(sheet.addTextUtf8("10", cell), cell);
    EXPECT_GT(sheet.pageCount(), 1) << "the case needs slots near the bottom of a page";
    for (int cell : cells) {
        const TextSlot& slot = *sheet.slotOf(cell);
        EXPECT_LE(slot.y + slot.height, TextPage::kSize) << "slot at y " << slot.y;
        // Across a band's edge too: the pieces read every column written.
        EXPECT_TRUE(drawnAlpha(sheet, cell) == expected)
            << "slot at (" << slot.x << ", " << slot.y << ")";
    }
}

TEST(FontFaceTest, TheShippedFaceHasEveryLetterOfTheLabels) {
    ASSERT_EQ(initTextEngine(), 1);
    // Opened directly with SDL_ttf, so this checks the font file itself; the test must close the
    // face on its own.
    TTF_Font* face = TTF_OpenFont(kFontPath, 12);
    ASSERT_NE(face, nullptr);
    for (char16_t c : std::u16string(u"àâäçéèêëîïôöùûüÿœæÀÂÇÉÈÊËÎÏÔÙÛÜŒÆ'’«»"))
        EXPECT_TRUE(TTF_GlyphIsProvided(face, c)) << "U+" << std::hex << static_cast<int>(c);
    TTF_CloseFont(face);
}

// A line is measured as the face lays it out, the width its rendering
// takes; a kerned pair sits closer than its letters apart.
TEST_F(FontTest, TextWidthIsTheRenderedWidthWithTheFacesKerning) {
    for (std::u16string text : {u"Move", u"When the dice rest", u"D\u00e9s"}) {
        int id = font.addTextUnicode(text, kNoText);
        ASSERT_NE(font.slotOf(id), nullptr);
        // A newly added text keeps its full rendered width, unlike a rewritten reserved slot, so
        // the two can be equal.
        EXPECT_EQ(font.textWidth(text), font.slotOf(id)->width)
            << std::string(text.begin(), text.end());
    }
    EXPECT_LT(font.textWidth(u"AV"), font.textWidth(u"A") + font.textWidth(u"V"));
    EXPECT_EQ(font.textWidth(u""), 0);
}

TEST_F(FontTest, AFaceThatDidNotOpenRendersNothing) {
    Font missing;
    missing.attach(gpu.renderer);
    EXPECT_EQ(missing.open("no-such-font.ttf", 22), 0);
    // A new text yields kNoText, while a rewrite gives back the id it was passed. Neither creates
    // a page.
    EXPECT_EQ(missing.addTextUnicode(u"Jouer", kNoText), kNoText);
    EXPECT_EQ(missing.addTextUtf8("Jouer", 12), 12) << "the id comes back unchanged";
    EXPECT_EQ(missing.pageCount(), 0);
    EXPECT_EQ(missing.textWidth(u"Jouer"), 0);
}

TEST_F(FontTest, AFaceOutlivingTheTextEngineIsNeitherUsedNorClosed) {
    const int id = font.addTextUtf8("Jouer", kNoText);
    // The font still holds its face, but the engine it was opened under has ended. Adding then
    // behaves as with a face that never opened.
    quitTextEngine();
    EXPECT_EQ(font.addTextUtf8("Quitter", kNoText), kNoText);
    EXPECT_EQ(font.addTextUnicode(u"Quitter", id), id);
    ASSERT_EQ(initTextEngine(), 1);
    EXPECT_EQ(font.addTextUtf8("Quitter", kNoText), kNoText) << "a new start: the old face is gone";
    // Starting the engine again is not enough; opening the face anew makes the same font usable.
    ASSERT_EQ(font.open(kFontPath, 22), 1);
    EXPECT_GE(font.addTextUtf8("Quitter", kNoText), 0);
}

TEST_F(FontTest, ATextTallerThanAPageIsNotStored) {
    Font huge;
    huge.attach(gpu.renderer);
    // At size 300 even one letter is taller than the 256 rows of a page, so no new page could take
    // it. The text is turned away before an id is drawn.
    ASSERT_EQ(huge.open(kFontPath, 300), 1);
    const int before = peekTextId();
    EXPECT_EQ(huge.addTextUtf8("W", kNoText), -1);
    EXPECT_EQ(huge.pageCount(), 0);
    EXPECT_EQ(peekTextId(), before) << "no id is spent";
}

TEST_F(FontTest, TextsGoToANewPageWhenTheLastIsFull) {
    std::vector<int> ids;
    // Sixty copies overflow one page. Pages fill in order, so the first text sits on page 0 and
    // the last on the newest page.
    for (int i = 0; i < 60; ++i)
        ids.push_back(font.addTextUtf8("Nouvelle partie", kNoText));
    ASSERT_GE(font.pageCount(), 2);
    EXPECT_EQ(font.pageOf(ids.front()), &font.page(0));
    EXPECT_EQ(font.pageOf(ids.back()), &font.page(font.pageCount() - 1));
    for (int id : ids)
        EXPECT_EQ(font.slotOf(id)->textId, id);
    // The lookup answers null for ids just outside the font's own range instead of giving the
    // nearest page.
    EXPECT_EQ(font.pageOf(ids.front() - 1), nullptr) << "an id of another font";
    EXPECT_EQ(font.pageOf(ids.back() + 1), nullptr);
}

TEST_F(FontTest, PagesAreUploadedAsClampedTexturesAndReleased) {
    const int a = font.addTextUtf8("Jouer", kNoText);
    EXPECT_EQ(font.page(0).textureSlot(), -1) << "not uploaded yet";
    // This only marks the page; the first draw creates the texture. The slot therefore stays -1
    // until drawText2D below.
    font.uploadPages(a);
    EXPECT_EQ(font.page(0).textureSlot(), -1) << "uploaded when drawn";
    font.drawText2D(a, 0, 0, 100, 30, 0, 0);
    const int slot = font.page(0).textureSlot();
    ASSERT_GE(slot, 0);
    EXPECT_TRUE(gpu.textures.texture(slot)->clamp);
    EXPECT_EQ(gpu.textures.texture(slot)->width, 256);

    font.releasePages(a);
    EXPECT_EQ(font.page(0).textureSlot(), -1);
    EXPECT_EQ(gpu.textures.texture(slot), nullptr);

    // An argument of -1 stands for the font's pages as a whole rather than the page of one text. A
    // released page gets a texture again by the same mark and draw.
    font.uploadPages(-1);
    font.drawText2D(a, 0, 0, 100, 30, 0, 0);
    EXPECT_GE(font.page(0).textureSlot(), 0);
    font.uploadPages(-1);
    font.releasePages(-1);
    EXPECT_EQ(font.page(0).textureSlot(), -1);
    font.drawText2D(a, 0, 0, 100, 30, 0, 0);
    EXPECT_EQ(font.page(0).textureSlot(), -1) << "a release drops the pending upload";
}

TEST_F(FontTest, DeletingAFontReleasesItsTextures) {
    const int before = gpu.textures.textureCount();
    {
        Font temporary;
        temporary.attach(gpu.renderer);
        ASSERT_EQ(temporary.open(kFontPath, 16), 1);
        const int id = temporary.addTextUtf8("Quitter", kNoText);
        temporary.uploadPages(id);
        // Without a draw no texture would exist, and the count afterwards would prove nothing.
        temporary.drawText2D(id, 0, 0, 100, 30, 0, 0);
        EXPECT_EQ(gpu.textures.textureCount(), before + 1);
    }
    EXPECT_EQ(gpu.textures.textureCount(), before);
}

} // namespace
