/*
 * Checks how texts are packed into a 256 by 256 page and cut up again for drawing. Storing or
 * reserving a text gives it a slot at the cursor and moves the cursor on. A text that passes the
 * right edge continues at column 0 one band lower, so a slot's x plus width may exceed 256.
 * forEachTextPiece has to split a slot at the column where storeText wrapped its pixels, or the
 * wrong part of the page would be drawn. Rewriting puts new pixels at an existing slot's place.
 * Each test frees the renderings it makes.
 */
#include "gui/TextPage.h"
#include "gui/TextEngine.h"
#include "gui/TextPieces.h"

#include "GuiTestSupport.h"

#include <vector>

namespace {

struct Size {
    int width, height;
};

struct Placed {
    int x, y;
};

// Texts and expected run in parallel: the check takes expected[i] for texts[i], so both lists need
// the same length. Each case starts on a fresh page with the cursor at 0, 0.
struct PackingCase {
    const char* what;
    std::vector<Size> texts;
    std::vector<Placed> expected; // where each text starts
    Placed cursor;                // the cursor after the last
};

class TextPagePacking : public ::testing::TestWithParam<PackingCase> {};

TEST_P(TextPagePacking, TextsStartWhereTheCursorLeftThem) {
    const PackingCase& c = GetParam();
    TextPage page(nullptr);
    for (size_t i = 0; i < c.texts.size(); ++i) {
        SDL_Surface* text = makeRendering(c.texts[i].width, c.texts[i].height,
                                          [](int, int) { return uint8_t{255}; });
        // Asked before storing, with the cursor where the previous text left it, because the
        // answer depends on the room that is left.
        ASSERT_TRUE(page.fitsText(text->w, text->h)) << c.what << ", text " << i;
        const TextSlot& slot = page.storeText(*text);
        SDL_FreeSurface(text);
        EXPECT_EQ(slot.x, c.expected[i].x) << c.what << ", text " << i;
        EXPECT_EQ(slot.y, c.expected[i].y) << c.what << ", text " << i;
    }
    EXPECT_EQ(page.cursorX(), c.cursor.x) << c.what;
    EXPECT_EQ(page.cursorY(), c.cursor.y) << c.what;
}

// In the second case 250 + 8 = 258 passes the edge, so the cursor drops to column 0 at y 20. In
// the third the last text starts at 216: 40 of its columns fit and 20 go on at y 30, below the
// tallest text of the band, which leaves the cursor at 20 + 8 = 28.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextPagePacking,
    ::testing::Values(
        PackingCase{
            "an 8-pixel gap after each text", {{100, 20}, {50, 12}}, {{0, 0}, {108, 0}}, {166, 0}},
        PackingCase{"a text ending at column 250 sends the next one to a new band",
                    {{250, 20}, {10, 12}},
                    {{0, 0}, {0, 20}},
                    {18, 20}},
        PackingCase{"the band ends at the tallest text in it",
                    {{100, 30}, {100, 10}, {60, 10}},
                    {{0, 0}, {108, 0}, {216, 0}},
                    {28, 30}},
        PackingCase{
            "a text wider than the page goes on one band lower", {{300, 20}}, {{0, 0}}, {52, 20}}));

TEST(TextPageTest, AWideTextContinuesAtTheLeftEdgeOfTheNextBand) {
    TextPage page(nullptr);
    // Every column carries its own alpha, so its place in the page shows.
    auto alphaOfColumn = [](int x, int) { return static_cast<uint8_t>(x % 250 + 1); };
    // The alphas run from 1 to 250, so they fit a byte and a written pixel never looks like an
    // untouched one, which is 0. Column 255 carries 6, column 256 carries 7 and column 299 carries
    // 50.
    SDL_Surface* text = makeRendering(300, 20, alphaOfColumn);
    page.storeText(*text);
    SDL_FreeSurface(text);
    const SDL_Surface* pixels = page.surface();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pagePixel(pixels, 0, 0), 0x01FFFFFFu) << "white with the source's alpha";
    // The factor 1u makes the alpha unsigned before the shift; as a plain int, an alpha of 128 or
    // more would be shifted into the sign bit.
    EXPECT_EQ(pagePixel(pixels, 255, 19), (alphaOfColumn(255, 0) * 1u << 24) | 0xFFFFFFu);
    EXPECT_EQ(pagePixel(pixels, 0, 20), (alphaOfColumn(256, 0) * 1u << 24) | 0xFFFFFFu);
    // The last pixel of the text: column 299 - 256 = 43, and row 19 of a band that starts at 20.
    EXPECT_EQ(pagePixel(pixels, 43, 39), (alphaOfColumn(299, 0) * 1u << 24) | 0xFFFFFFu);
    EXPECT_EQ(pagePixel(pixels, 44, 20), 0u) << "nothing after the text";

    std::vector<TextPiece> pieces;
    forEachTextPiece(page.slots()[0], [&](const TextPiece& p) { pieces.push_back(p); });
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].width, 256) << "up to the band's last column";
    EXPECT_FLOAT_EQ(pieces[0].u1, 1.0f);
    // The columns the earlier pieces have covered, so this piece begins at column 256 of the text;
    // 300 - 256 = 44 columns are left.
    EXPECT_EQ(pieces[1].drawn, 256);
    EXPECT_EQ(pieces[1].width, 44);
    EXPECT_FLOAT_EQ(pieces[1].u0, 0);
    EXPECT_FLOAT_EQ(pieces[1].u1, 44 / 256.0f);
    EXPECT_FLOAT_EQ(pieces[1].v0, 20 / 256.0f) << "the second piece is one band lower";
    EXPECT_FLOAT_EQ(pieces[1].v1, 40 / 256.0f);
}

TEST(TextPageTest, TransparentSourcePixelsStayBlackAndTransparent) {
    TextPage page(nullptr);
    // Only column 2 has any alpha. The others must come out as 0, not as white with alpha 0.
    SDL_Surface* text = makeRendering(4, 4, [](int x, int) { return uint8_t(x == 2 ? 9 : 0); });
    page.storeText(*text);
    SDL_FreeSurface(text);
    EXPECT_EQ(pagePixel(page.surface(), 1, 1), 0u);
    EXPECT_EQ(pagePixel(page.surface(), 2, 1), 0x09FFFFFFu);
}

TEST(TextPageTest, PiecesOfATextStartingInsideTheBand) {
    std::vector<TextPiece> pieces;
    // Starting at column 200, 256 - 200 = 56 columns fit in the band and the other 44 of the 100
    // go to the second piece.
    forEachTextPiece(TextSlot{0, 200, 10, 100, 20},
                     [&](const TextPiece& p) { pieces.push_back(p); });
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].width, 56);
    EXPECT_FLOAT_EQ(pieces[0].u0, 200 / 256.0f);
    EXPECT_FLOAT_EQ(pieces[0].u1, 1.0f);
    EXPECT_EQ(pieces[1].width, 44);

    // Ending at the band's edge: one piece.
    pieces.clear();
    // 200 + 56 is exactly 256, so no second piece of width 0 may follow.
    forEachTextPiece(TextSlot{0, 200, 10, 56, 20},
                     [&](const TextPiece& p) { pieces.push_back(p); });
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].width, 56);

    pieces.clear();
    forEachTextPiece(TextSlot{0, 10, 0, 30, 20}, [&](const TextPiece& p) { pieces.push_back(p); });
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].width, 30);
}

TEST(TextPageTest, FitTestCountsTheBandsAWideTextNeeds) {
    TextPage page(nullptr);
    // The bottom of the last band has to stay below 256, so 255 is the greatest height that fits
    // on an empty page.
    EXPECT_FALSE(page.fitsText(10, 256)) << "as tall as the page";
    EXPECT_TRUE(page.fitsText(10, 255));
    // 600 columns take three bands, 256 + 256 + 88. Three times 85 is 255 and fits; three times 86
    // is 258 and does not.
    EXPECT_TRUE(page.fitsText(600, 85)) << "three bands of 85";
    EXPECT_FALSE(page.fitsText(600, 86));
}

TEST(TextPageTest, AReservedSlotWrapsItsCursorIntoTheNextBand) {
    TextPage page(nullptr);
    // Read before reserving, as the slot takes this id. The counter is not the page's own, so the
    // test cannot count on a fixed first id.
    const int firstId = peekTextId();
    const TextSlot& slot = page.reserve(24, 15);
    EXPECT_EQ(slot.textId, firstId);
    EXPECT_EQ(slot.x, 0);
    EXPECT_EQ(slot.y, 0);
    // The width is 24 * 15 = 360 and the height 15 + 10 = 25. The gap after a reserved slot is 5
    // columns, not the 8 that follow a stored text.
    EXPECT_EQ(slot.width, 360);
    EXPECT_EQ(slot.height, 25);
    EXPECT_EQ(page.cursorX(), 360 - 256 + 5);
    EXPECT_EQ(page.cursorY(), 25);
    EXPECT_EQ(page.surface(), nullptr) << "reserving writes no pixel";

    EXPECT_TRUE(page.fitsReserved(24, 8));
    EXPECT_FALSE(page.fitsReserved(127, 4)) << "the next band would start below the page";
}

TEST(TextPageTest, AGapPastTheEdgeAfterAReservedSlotStartsTheNextTextBelowIt) {
    TextPage page(nullptr);
    page.reserve(21, 12); // ends at column 252, the gap would reach 257
    EXPECT_EQ(page.cursorX(), 0);
    EXPECT_EQ(page.cursorY(), 22);
    SDL_Surface* text = makeRendering(10, 10, [](int, int) { return uint8_t{1}; });
    // The stored text starts from the same cursor that the reservation moved: column 0, at y 12 +
    // 10 = 22.
    const TextSlot& slot = page.storeText(*text);
    SDL_FreeSurface(text);
    EXPECT_EQ(slot.x, 0);
    EXPECT_EQ(slot.y, 22);
}

TEST(TextPageTest, RewritingWrapsAfterColumn255AndStaysInsideThePage) {
    TextPage page(nullptr);
    // A slot near the right edge and the bottom: the new text is taller and
    // wider than the place it was given.
    for (int band = 0; band < 12; ++band)
        page.reserve(20, 12);
    // A copy, not a reference: the checks below compare the slot after rewriting with its place
    // before, and a reference would compare it with itself.
    const TextSlot reserved = page.slots().back();
    ASSERT_GT(reserved.y, 200);
    SDL_Surface* text = makeRendering(300, 60, [](int, int) { return uint8_t{200}; });
    EXPECT_TRUE(page.rewrite(reserved.textId, *text));
    SDL_FreeSurface(text);
    const TextSlot& slot = page.slots().back();
    EXPECT_EQ(slot.width, 299) << "one pixel narrower than the rendering";
    EXPECT_EQ(slot.height, 60);
    EXPECT_EQ(slot.x, reserved.x) << "the slot does not move";
    EXPECT_EQ(slot.y, reserved.y);
    // From y 220 only 36 of the 60 rows fit, so the page's last row must be filled and the rest
    // dropped.
    EXPECT_EQ(pagePixel(page.surface(), 255, 255) >> 24, 200u) << "written up to the edge";

    SDL_Surface* other = makeRendering(4, 4, [](int, int) { return uint8_t{1}; });
    EXPECT_FALSE(page.rewrite(reserved.textId + 1000, *other)) << "no slot of that id";
    SDL_FreeSurface(other);
}

TEST(TextPageTest, RewritingWrapsToTheLeftEdgeOneRenderingLower) {
    TextPage page(nullptr);
    SDL_Surface* first = makeRendering(250, 10, [](int, int) { return uint8_t{0}; });
    page.storeText(*first);
    SDL_FreeSurface(first);
    // The first 256 columns are transparent, so any alpha found at the left edge comes from the
    // wrapped ones: column 256 carries 6 and column 259 carries 9.
    SDL_Surface* text = makeRendering(
        260, 12, [](int x, int) { return static_cast<uint8_t>(x < 256 ? 0 : x - 250); });
    ASSERT_TRUE(page.rewrite(page.slots()[0].textId, *text));
    SDL_FreeSurface(text);
    // The slot starts at y 0 and the new rendering is 12 high, so its wrapped columns start at row
    // 12.
    EXPECT_EQ(pagePixel(page.surface(), 0, 12) >> 24, 6u) << "column 256 goes to the next band";
    EXPECT_EQ(pagePixel(page.surface(), 3, 12) >> 24, 9u);
}

} // namespace
