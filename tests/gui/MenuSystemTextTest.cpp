#include "gui/GuiButton.h"
#include "gui/GuiText.h"
#include "gui/MenuSystem.h"
#include "gui/TextEngine.h"

#include "GuiTestSupport.h"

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
    EXPECT_GE(gui.font(0)->pageOf(id)->textureSlot(), 0) << "uploaded at once";

    // The same four characters stored on their own give the same width + 1.
    const int alone = gui.font(0)->addTextUnicode(u"Alex", kNoText);
    EXPECT_EQ(gui.font(0)->slotOf(id)->width, gui.font(0)->slotOf(alone)->width - 1);

    // A changed text goes into the same slot and is uploaded again.
    const int before = id;
    gui.setElementText(u"Zoé", id, 0, 4);
    EXPECT_EQ(id, before);
    EXPECT_GE(gui.font(0)->pageOf(id)->textureSlot(), 0);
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
    EXPECT_GE(gui.font(0)->page(0).textureSlot(), 0);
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
