#include "gui/Font.h"
#include "gui/TextEngine.h"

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
    EXPECT_EQ(slot->width, 24 * 15);
    EXPECT_EQ(slot->height, 25);

    const int measured = font.addTextUtf8("Alice", kNoText);
    const int renderedWidth = font.slotOf(measured)->width;
    EXPECT_EQ(font.addTextUtf8("Alice", id), id);
    EXPECT_EQ(font.slotOf(id)->width, renderedWidth - 1);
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
    for (const Case& c : cases) {
        const int wide = font.addTextUnicode(c.utf16, kNoText);
        const int narrow = font.addTextUtf8(c.utf8, kNoText);
        const int other = font.addTextUnicode(c.lookalike, kNoText);
        ASSERT_GE(wide, 0);
        ASSERT_GE(narrow, 0);
        EXPECT_EQ(alphaOf(font, wide), alphaOf(font, narrow)) << c.utf8;
        EXPECT_NE(alphaOf(font, wide), alphaOf(font, other)) << c.utf8;
    }
}

TEST(FontFaceTest, TheShippedFaceHasEveryLetterOfTheLabels) {
    ASSERT_EQ(initTextEngine(), 1);
    TTF_Font* face = TTF_OpenFont(kFontPath, 12);
    ASSERT_NE(face, nullptr);
    for (char16_t c : std::u16string(u"àâäçéèêëîïôöùûüÿœæÀÂÇÉÈÊËÎÏÔÙÛÜŒÆ'’«»"))
        EXPECT_TRUE(TTF_GlyphIsProvided(face, c)) << "U+" << std::hex << static_cast<int>(c);
    TTF_CloseFont(face);
}

TEST_F(FontTest, AFaceThatDidNotOpenRendersNothing) {
    Font missing;
    missing.attach(gpu.renderer);
    EXPECT_EQ(missing.open("no-such-font.ttf", 22), 0);
    EXPECT_EQ(missing.addTextUnicode(u"Jouer", kNoText), kNoText);
    EXPECT_EQ(missing.addTextUtf8("Jouer", 12), 12) << "the id comes back unchanged";
    EXPECT_EQ(missing.pageCount(), 0);
}

TEST_F(FontTest, AFaceOutlivingTheTextEngineIsNeitherUsedNorClosed) {
    const int id = font.addTextUtf8("Jouer", kNoText);
    quitTextEngine();
    EXPECT_EQ(font.addTextUtf8("Quitter", kNoText), kNoText);
    EXPECT_EQ(font.addTextUnicode(u"Quitter", id), id);
    ASSERT_EQ(initTextEngine(), 1);
    EXPECT_EQ(font.addTextUtf8("Quitter", kNoText), kNoText) << "a new start: the old face is gone";
    ASSERT_EQ(font.open(kFontPath, 22), 1);
    EXPECT_GE(font.addTextUtf8("Quitter", kNoText), 0);
}

TEST_F(FontTest, ATextTallerThanAPageIsNotStored) {
    Font huge;
    huge.attach(gpu.renderer);
    ASSERT_EQ(huge.open(kFontPath, 300), 1);
    const int before = peekTextId();
    EXPECT_EQ(huge.addTextUtf8("W", kNoText), -1);
    EXPECT_EQ(huge.pageCount(), 0);
    EXPECT_EQ(peekTextId(), before) << "no id is spent";
}

TEST_F(FontTest, TextsGoToANewPageWhenTheLastIsFull) {
    int lastId = -1;
    for (int i = 0; i < 60; ++i)
        lastId = font.addTextUtf8("Nouvelle partie", kNoText);
    EXPECT_GE(font.pageCount(), 2);
    EXPECT_EQ(font.pageOf(lastId), &font.page(font.pageCount() - 1));
}

TEST_F(FontTest, PagesAreUploadedAsClampedTexturesAndReleased) {
    const int a = font.addTextUtf8("Jouer", kNoText);
    EXPECT_EQ(font.page(0).textureSlot(), -1) << "not uploaded yet";
    font.uploadPages(a);
    const int slot = font.page(0).textureSlot();
    ASSERT_GE(slot, 0);
    EXPECT_TRUE(gpu.textures.texture(slot)->clamp);
    EXPECT_EQ(gpu.textures.texture(slot)->width, 256);

    font.releasePages(a);
    EXPECT_EQ(font.page(0).textureSlot(), -1);
    EXPECT_EQ(gpu.textures.texture(slot), nullptr);

    font.uploadPages(-1);
    EXPECT_GE(font.page(0).textureSlot(), 0);
    font.releasePages(-1);
    EXPECT_EQ(font.page(0).textureSlot(), -1);
}

TEST_F(FontTest, DeletingAFontReleasesItsTextures) {
    const int before = gpu.textures.textureCount();
    {
        Font temporary;
        temporary.attach(gpu.renderer);
        ASSERT_EQ(temporary.open(kFontPath, 16), 1);
        temporary.uploadPages(temporary.addTextUtf8("Quitter", kNoText));
        EXPECT_EQ(gpu.textures.textureCount(), before + 1);
    }
    EXPECT_EQ(gpu.textures.textureCount(), before);
}

} // namespace
