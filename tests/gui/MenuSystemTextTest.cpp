#include "gui/GuiButton.h"
#include "gui/GuiText.h"
#include "gui/MenuSystem.h"
#include "gui/TextEngine.h"

#include "GuiTestSupport.h"

#include <string>
#include <vector>

namespace {

struct MenuSystemTextTest : ::testing::Test {
    void SetUp() override {
        gui.setRenderer(gpu.renderer);
        const float white[3] = {1, 1, 1}, black[3] = {0, 0, 0};
        ASSERT_EQ(gui.addFont(kFontPath, 22, white, white, black, 2, 2, 1, 0), 0);
        ASSERT_NE(gui.font(0), nullptr);
        ASSERT_TRUE(gui.font(0)->isOpen());
    }

    RecordedRenderer gpu;
    MenuSystem gui;
};

TEST_F(MenuSystemTextTest, ANewTextIsStoredButNotUploaded) {
    int id = kNoText;
    gui.setElementText(u"Jouer", id, 0, 10);
    ASSERT_GE(id, 0);
    EXPECT_EQ(gui.font(0)->pageOf(id)->textureSlot(), -1);
}

TEST_F(MenuSystemTextTest, AFieldReservesItsSlotAndShowsOnlyItsFirstCharacters) {
    int id = kReserveText;
    gui.setElementText(u"Alexandre", id, 0, 4);
    ASSERT_GE(id, 0);
    EXPECT_TRUE(gui.font(0)->pageOf(id)->uploadMarked()) << "uploaded when next drawn";

    // The same four characters stored on their own give the same width + 1.
    const int alone = gui.font(0)->addTextUnicode(u"Alex", kNoText);
    EXPECT_EQ(gui.font(0)->slotOf(id)->width, gui.font(0)->slotOf(alone)->width - 1);

    // A changed text goes into the same slot and is uploaded again.
    const int before = id;
    gui.setElementText(u"Zoé", id, 0, 4);
    EXPECT_EQ(id, before);
    EXPECT_TRUE(gui.font(0)->pageOf(id)->uploadMarked());
}

// A sheet refresh rewrites many cells of one page in a frame: the page goes
// to the device once, when drawn, and not again while nothing changes.
TEST_F(MenuSystemTextTest, ChangedTextsUploadEachPageOnceWhenDrawn) {
    Font& font = *gui.font(0);
    std::vector<int> cells(4, kReserveText);
    for (int& id : cells)
        gui.setElementText(u"12", id, 0, 3);
    // Plain texts until a second page opens, and a field on it.
    while (font.pageCount() < 2)
        font.addTextUnicode(u"Nouvelle partie", kNoText);
    int other = kReserveText;
    gui.setElementText(u"7", other, 0, 3);
    ASSERT_EQ(font.pageOf(other), &font.page(1));
    ASSERT_EQ(font.pageOf(cells[0]), &font.page(0));
    auto drawAll = [&] {
        for (int id : cells)
            font.drawText2D(id, 10, 10, 50, 20, 0, 0);
        font.drawText2D(other, 10, 40, 50, 20, 0, 0);
    };
    drawAll(); // the first frame uploads both pages
    ASSERT_GE(font.page(0).textureSlot(), 0);

    struct Frame {
        const char* what;
        bool changeCells, changeOther;
        int uploads;
    };
    const Frame frames[] = {
        {"nothing changed", false, false, 0},
        {"every cell of the first page changed", true, false, 1},
        {"the field of the second page changed", false, true, 1},
        {"both pages changed", true, true, 2},
    };
    int value = 0;
    for (const Frame& frame : frames) {
        gpu.device.clearCalls();
        // A cell may change twice in a frame, as a refresh then a highlight do.
        if (frame.changeCells)
            for (int id : {cells[0], cells[1], cells[2], cells[3], cells[0]})
                gui.setElementText(std::u16string(1, char16_t(u'0' + value++ % 10)), id, 0, 3);
        if (frame.changeOther)
            gui.setElementText(u"8", other, 0, 3);
        EXPECT_EQ(gpu.device.count(DeviceCall::CreateTexture), 0)
            << frame.what << ": nothing goes up before the draw";
        drawAll();
        drawAll();
        EXPECT_EQ(gpu.device.count(DeviceCall::CreateTexture), frame.uploads) << frame.what;
    }
}

// Sixteen characters of 48 points need more room than a page has: the field
// gets no slot, so it draws nothing and takes no key, instead of storing
// its first text in a slot made later at that text's width, which wider
// texts would then overrun.
TEST_F(MenuSystemTextTest, AFieldWithoutRoomForItsSlotTakesNoText) {
    const float white[3] = {1, 1, 1}, black[3] = {0, 0, 0};
    ASSERT_EQ(gui.addFont(kFontPath, 48, white, white, black, 0, 0, 1, 0), 1);
    for (int characters : {12, 16}) {
        SCOPED_TRACE(characters);
        auto owned = std::make_unique<GuiText>();
        owned->setName("FIELD" + std::to_string(characters));
        owned->fontIndex = 1;
        owned->maxCharacters = characters;
        auto* field = static_cast<GuiText*>(gui.addElement(std::move(owned), ""));
        gui.setElementText(u"Bo", field->textId, 1, characters);
        const bool room = characters == 12;
        EXPECT_EQ(field->textId >= 0, room);
        if (!room) {
            EXPECT_EQ(field->textId, kNoSlot);
        }
        const int id = field->textId;
        std::vector<size_t> slots;
        for (int page = 0; page < gui.font(1)->pageCount(); ++page)
            slots.push_back(gui.font(1)->page(page).slots().size());

        field->takeFocus();
        for (char16_t key : std::u16string(u"Maximilien"))
            field->onKeyDown(key);
        EXPECT_EQ(field->textId, id);
        EXPECT_EQ(field->text, room ? u"Maximilien" : u"");
        std::vector<size_t> slotsAfter;
        for (int page = 0; page < gui.font(1)->pageCount(); ++page)
            slotsAfter.push_back(gui.font(1)->page(page).slots().size());
        EXPECT_EQ(slotsAfter, slots) << "no slot made by the keys";
        field->onKeyDown(13);
    }
}

TEST_F(MenuSystemTextTest, AnUnknownFontChangesNothing) {
    int id = kNoText;
    gui.setElementText(u"Jouer", id, 3, 10);
    EXPECT_EQ(id, kNoText);
    EXPECT_EQ(gui.font(-1), nullptr);
}

TEST_F(MenuSystemTextTest, AnObjectAddedWithATextGetsItRendered) {
    auto button = std::make_unique<GuiButton>();
    button->text = u"Crédits";
    GuiElement* added = gui.addElement(std::move(button), "");
    EXPECT_GE(added->textId, 0);
    EXPECT_NE(gui.font(0)->slotOf(added->textId), nullptr);
    EXPECT_EQ(added->text, u"Crédits");
}

TEST_F(MenuSystemTextTest, DrawUploadsEveryPageOnceAndClearDropsTheFonts) {
    int id = kNoText;
    gui.setElementText(u"Jouer", id, 0, 10);
    gui.draw();
    EXPECT_TRUE(gui.font(0)->page(0).uploadMarked()) << "uploaded when a text of it is drawn";
    EXPECT_TRUE(gui.pagesUploaded);

    gui.clear();
    EXPECT_EQ(gui.fontCount(), 0);
    EXPECT_FALSE(gui.pagesUploaded);
    EXPECT_FALSE(textEngineStarted());
}

TEST_F(MenuSystemTextTest, SetRendererQueuesTheBeginEvent) {
    EXPECT_EQ(gui.queuedEvents(), 1u);
    EXPECT_EQ(gui.renderer(), &gpu.renderer);
}

} // namespace
