/*
 * Drives the menu flow by element name and checks what it leaves behind: the settings, the flags,
 * positions and choices of the menu elements, and the calls that reach a recording host. A press
 * goes straight into the message handler, so a change of menu that the script would make is made
 * by the tests through show(). Whatever depends on a menu coming into view needs a frame with the
 * menu hidden and then one with it shown. The host's answers are plain fields, set before the step
 * that asks for them.
 */
#include "game/MenuFlow.h"
#include "FlowFixture.h"
#include "gui/GuiCamera.h"

#include <string>
#include <vector>

namespace {

// Stands in for the program around the menus. Actions append a word to one shared list, so a test
// checks their order as well as their number; questions are answered from public fields that a
// test may change between two presses.
class RecordingHost : public MenuHost {
  public:
    void showRules() override { calls.push_back("rules"); }
    void enterGame() override { calls.push_back("game"); }
    void resumeGame() override { calls.push_back("resume"); }
    void enterMenus() override { calls.push_back("menus"); }
    void quitGame() override { calls.push_back("quit"); }
    // The argument goes into the recorded word, so switching off and on again cannot be mistaken
    // for two calls of the same kind.
    void musicSwitched(bool on) override { calls.push_back(on ? "music on" : "music off"); }
    // What the display runs at, kept apart from the settings: the menu flow compares the two when
    // the options are left. Nothing here follows a "reset video" call, so a test that needs the
    // display to have changed sets the fields itself.
    int displayWidth() const override { return width; }
    int displayHeight() const override { return height; }
    bool displayFullScreen() const override { return fullScreen; }
    void resetVideo() override { calls.push_back("reset video"); }
    bool gameToContinue() const override { return kept; }
    // The call is recorded before the answer is given, so it appears in the list even when
    // playable is false. The answer alone tells the menu flow whether the game screen may replace
    // the menu.
    bool continueGame() override {
        calls.push_back("continue");
        return playable;
    }
    bool watchAgain() override {
        calls.push_back("watch");
        return playable;
    }
    std::string keptGameProblem() const override { return problem; }

    // In order of arrival. Helpers such as playToTheResults() start a game and so add words of
    // their own; clear the list before the step under test.
    std::vector<std::string> calls;
    int width = 800, height = 600;
    bool fullScreen = false;
    bool kept = false;
    bool playable = true; // the kept game can be read
    // The name of a menu element whose words explain the problem, not the words themselves. Empty
    // means there is nothing to report.
    std::string problem;
};

// The menus' elements as the script names them, beside the game screen of
// the flow fixture; the menus hang under MENU.
class MenuFlowTest : public FlowFixture {
  protected:
    MenuFlowTest() {
        add<GuiNull>("MENU");
        add<GuiNull>("GAME");
        for (const char* name :
             {"MENU_MAIN", "MENU_OPTION", "MENU_PLAYER", "MENU_CREDIT", "MENU_SURETOQUIT",
              "MENU_SURETONEW", "MENU_PAUSE", "MENU_LEAVEGAME"})
            under<GuiNull>(name, "MENU");
        // The flow fixture made MENU_ENDGAME without a father.
        for (const char* name : {"MENU_OPTION", "MENU_PLAYER", "MENU_CREDIT", "MENU_SURETOQUIT",
                                 "MENU_SURETONEW", "MENU_PAUSE", "MENU_LEAVEGAME", "MENU_ENDGAME"})
            find(name)->setFlag(GuiFlags::VISIBLE, false);
        // The main menu's Continue entry, panel and problem lines, as the
        // script leaves them: Continue hidden.
        under<GuiNull>("SUB_CONTINUE", "MENU_MAIN")->setFlag(GuiFlags::VISIBLE, false);
        // Hangs under SUB_CONTINUE, whose flag was just cleared, so it has no flag change of its
        // own here and is looked up with shown() rather than visible().
        under<GuiButton>("BUTTON_CONTINUE", "SUB_CONTINUE");
        under<GuiText>("TXT_CONTINUE_N", "SUB_CONTINUE");
        under<GuiGraphic>("GRA_MAIN_PANEL", "MENU_MAIN");
        for (const char* name : {"TXT_KEPTPROBLEM1", "TXT_KEPTPROBLEM2"})
            under<GuiText>(name, "MENU_MAIN")->setFlag(GuiFlags::VISIBLE, false);
        // The two calls with -1 give the option two choices, and each becomes a line of its own in
        // the kept game problem. TXT_ONE_LINE below is the other kind of source: no choices, just
        // one text.
        auto* newer = under<GuiOption>("TXT_RECORD_NEWER", "MENU_MAIN");
        newer->setText(u"Saved by a newer", -1);
        newer->setText(u"version.", -1);
        newer->setFlag(GuiFlags::VISIBLE, false);
        under<GuiGraphic>("TXT_ONE_LINE", "MENU_MAIN")->text = u"Unreadable.";
        add<GuiCamera>("CAMERA");
        for (const char* name :
             {"BUTTON_PLAY", "BUTTON_RULE", "BUTTON_OPTION", "BUTTON_CREDIT", "BUTTON_QUIT",
              "BUTTON_NBPLAYER", "BUTTON_NBCOL", "GRAPH_NBSHOOT_INTER"})
            add<GuiButton>(name);
        for (const char* name : {"TXT_PLAY_N", "TXT_PLAY_O", "TXT_RULE_N", "TXT_QUIT_O"})
            add<GuiText>(name);
        add<GuiButton>("BUTTON_SCORE");
        for (const char* label : {"TXT_RESOLUTION", "TXT_MUSIC", "TXT_SOUND", "TXT_DISPLAY",
                                  "TXT_READDICE", "TXT_COMPSPEED"}) {
            // Both elements of an _N and _O pair have to show the same choice, which is why tests
            // check one or the other or both after a press.
            addOption(std::string(label) + "_N", 3);
            addOption(std::string(label) + "_O", 3);
        }
        addOption("TXT_USECOEFF_N", 2);
        for (int n = 1; n <= 6; ++n)
            add<GuiNull>("SUB_PLAYER" + std::to_string(n));
        for (int n = 1; n <= 5; ++n) {
            // SUB_COL needs one choice more than OPT_SUBCOL because it shows the column type plus
            // one: the types 0 to 4 are choices 0 to 4 of OPT_SUBCOL but choices 1 to 5 of
            // SUB_COL.
            addOption("SUB_COL" + std::to_string(n), 6);
            addOption("OPT_SUBCOL" + std::to_string(n), 5);
        }
        // Made-up picture numbers in two separate ranges, 10 to 15 for the digits and 20 upwards
        // for the photos, so a picture taken from the wrong table shows in a test. A count of 4 is
        // at index 3 and gives 13.
        for (int n = 0; n < 6; ++n)
            pictures.numbers[n] = 10 + n;
        for (int n = 0; n < MenuPictures::kPhotoCount; ++n)
            pictures.photos[n] = 20 + n;
        // Has to come before a press or prepareElements(), since both put these pictures on the
        // buttons.
        menuFlow.setPictures(pictures);
        // As the script leaves them: each choice with a text of its own, the
        // first one shown.
        int textId = 1000;
        // Walks the whole menu after the last element was added, so options made by the flow
        // fixture, such as OPT_PLAYER1, are covered too. An option added after this loop would not
        // get its text ids.
        for (const auto& element : menu.elements())
            if (auto* option = dynamic_cast<GuiOption*>(element.get())) {
                for (GuiChoice& choice : option->choices)
                    choice.textId = textId++;
                option->selectChoice(0);
            }
    }

    // The menu takes ownership; the pointer returned is for setting the element up and must not be
    // deleted. The name is set before the element is handed over, as later calls find it by that
    // name.
    template <class T> T* under(const std::string& name, const std::string& father) {
        auto element = std::make_unique<T>();
        element->setName(name);
        return static_cast<T*>(menu.addElement(std::move(element), father));
    }
    // The false says that no game is being played; with true the menu flow ignores the message.
    // Only the menu flow's own reaction runs, not the actions the script ties to the button.
    void press(const std::string& name) { menuFlow.handleMessage(name, false); }
    float tx(const std::string& name) { return find(name)->channels[TRANSLATION_X]; }
    float ty(const std::string& name) { return find(name)->channels[TRANSLATION_Y]; }
    // The picture an element shows in its normal state.
    int picture(const std::string& name) {
        // A button keeps one texture per state and is tried first. Anything else must be a
        // GuiMesh, because the second cast is used without a check.
        if (auto* button = dynamic_cast<GuiButton*>(find(name)))
            return button->textures[STATE_NORMAL];
        return dynamic_cast<GuiMesh*>(find(name))->texture;
    }
    // Changes the flag and tells the menu flow nothing. It finds out that the main menu came into
    // view at the next frame().
    void show(const std::string& name, bool on) { find(name)->setFlag(GuiFlags::VISIBLE, on); }
    // A frame of the menus: the stored messages, then the script's own.
    void frame() { menuFlow.handleStoredMessages(0, false); }
    // Asks isVisible(), which is not the same question as visible(): that one still answers true
    // for MENU_OPTION while its father MENU is hidden.
    bool shown(const std::string& name) { return find(name)->isVisible(); }
    // A game of one computer seat played to its results.
    void playToTheResults() {
        // host.kept must be false here, or the press would ask about the kept game instead of
        // starting one. The results menu is shown by hand in the script's place, and the calls are
        // cleared last so that the caller starts with an empty list. A failed ASSERT leaves this
        // helper but not the test that called it.
        setUp({Computer}, {Free});
        press("BUTTON_TOGAME");
        runComputers();
        ASSERT_TRUE(flow.finished());
        menuFlow.showResults();
        show("MENU_ENDGAME", true);
        host.calls.clear();
    }

    MenuPictures pictures;
    RecordingHost host;
    // Declared after host because members are built in this order and torn down in reverse: the
    // host it is given exists before it and outlives it.
    MenuFlow menuFlow{menu, settings, flow, host};
};

// Player boxes: which are shown and where, for every count the button
// steps through.
TEST_F(MenuFlowTest, PlayerCountStepsAroundAndLaysOutTheBoxes) {
    struct Layout {
        int count;
        std::vector<float> x; // of the shown boxes
    };
    // In the order the button reaches them from a count of 2, so the table also checks the wrap
    // from 6 to 1. Boxes stand 240 apart in rows of up to three, each row centred on 0: with five,
    // the second row holds two boxes at -120 and 120.
    const Layout layouts[] = {{3, {-240, 0, 240}},
                              {4, {-240, 0, 240, 0}},
                              {5, {-240, 0, 240, -120, 120}},
                              {6, {-240, 0, 240, -240, 0, 240}},
                              {1, {0}},
                              {2, {-120, 120}}};
    settings.playerCount = 2;
    for (const Layout& layout : layouts) {
        press("BUTTON_NBPLAYER");
        SCOPED_TRACE(layout.count);
        ASSERT_EQ(settings.playerCount, layout.count);
        EXPECT_EQ(picture("BUTTON_NBPLAYER"), 10 + layout.count - 1);
        for (int n = 1; n <= 6; ++n) {
            std::string box = "SUB_PLAYER" + std::to_string(n);
            EXPECT_EQ(visible(box), n <= layout.count) << box;
            if (n <= layout.count) {
                // Hidden boxes are left out, as their position is not laid down by the table.
                EXPECT_EQ(tx(box), layout.x[size_t(n - 1)]) << box;
            }
        }
    }
}

TEST_F(MenuFlowTest, ColumnCountAndTypesCycle) {
    settings.columnCount = 4;
    // The count runs from 1 to 5, so the second press wraps to 1 and the picture becomes the first
    // digit, 10.
    press("BUTTON_NBCOL");
    EXPECT_EQ(settings.columnCount, 5);
    press("BUTTON_NBCOL");
    EXPECT_EQ(settings.columnCount, 1);
    EXPECT_EQ(picture("BUTTON_NBCOL"), 10);
    EXPECT_TRUE(visible("SUB_COL1"));
    EXPECT_FALSE(visible("SUB_COL2"));

    // Five column types: four presses go up from 0 and the fifth wraps. The shown choice and the
    // setting are compared after each press because a game is started from both menu elements and
    // settings that have to agree.
    for (int expected : {1, 2, 3, 4, 0}) {
        press("BUT_SUBCOL1");
        EXPECT_EQ(choice("OPT_SUBCOL1"), expected);
        EXPECT_EQ(settings.columnTypes[0], expected);
    }
    EXPECT_EQ(settings.columnTypes[1], 0) << "only the pressed column changes";
}

TEST_F(MenuFlowTest, ResolutionStepsAndTakesEffectWhenTheOptionsAreLeft) {
    // Starting at the largest size makes the first press wrap to 800 x 600. After three presses
    // the settings are back at 1280 x 1024, which the next step relies on.
    settings.screenWidth = 1280;
    settings.screenHeight = 1024;
    host.width = 1280;
    const struct {
        int width, height, choice;
    } steps[] = {{800, 600, 0}, {1024, 768, 1}, {1280, 1024, 2}};
    for (const auto& step : steps) {
        press("BUTTON_RESOLUTION");
        EXPECT_EQ(settings.screenWidth, step.width);
        EXPECT_EQ(settings.screenHeight, step.height);
        EXPECT_EQ(choice("TXT_RESOLUTION_N"), step.choice);
        EXPECT_EQ(choice("TXT_RESOLUTION_O"), step.choice);
    }
    show("MENU_OPTION", true);
    host.height = 960; // a display that runs the width at a height of its own
    // The width decides: 1280 is asked for and 1280 is running, so the difference between 1024 and
    // 960 resets nothing. The setting takes over the 960 instead.
    press("BUTTON_OPTIONTOMAIN");
    EXPECT_TRUE(host.calls.empty()) << "the same size re-creates nothing";
    EXPECT_EQ(settings.screenWidth, 1280);
    EXPECT_EQ(settings.screenHeight, 960) << "the height kept is the one the display runs at";

    // Moves the setting from 1280 to 800 while the host still runs at 1280, so leaving the options
    // now has something to apply. The main menu is hidden first so that the press itself must
    // bring it back.
    press("BUTTON_RESOLUTION");
    show("MENU_MAIN", false);
    press("BUTTON_OPTIONTOMAIN");
    EXPECT_EQ(host.calls, std::vector<std::string>{"reset video"});
    EXPECT_TRUE(visible("MENU_MAIN"));
    EXPECT_FALSE(visible("MENU_OPTION"));
}

// The resolution option shows the configured width; a width it has no
// choice for leaves the choice the script made.
TEST_F(MenuFlowTest, TheResolutionOptionShowsTheConfiguredWidth) {
    // For the three known widths the choice before differs from the one expected, so an update
    // that did nothing would fail. For 1152 both are 1: the choice must stay as it was.
    const struct {
        int width, before, choice;
    } cases[] = {{800, 2, 0}, {1024, 0, 1}, {1280, 1, 2}, {1152, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        for (const char* label : {"TXT_RESOLUTION_N", "TXT_RESOLUTION_O"})
            dynamic_cast<GuiOption*>(find(label))->selectChoice(c.before);
        settings.screenWidth = c.width;
        menuFlow.prepareElements();
        EXPECT_EQ(choice("TXT_RESOLUTION_N"), c.choice);
        EXPECT_EQ(choice("TXT_RESOLUTION_O"), c.choice);
    }
}

TEST_F(MenuFlowTest, MusicSoundCoefficientsAndControlsFollowTheirButtons) {
    settings.musicOn = 1;
    settings.soundOn = 0;
    // prepareElements() is not called, so OPT_PLAYER3 does not show this value yet. A step counted
    // from the setting would go from Computer to Expert at the first press; counted from the shown
    // choice it goes from Human to Computer.
    settings.control[2] = Computer;
    press("BUTTON_MUSIC");
    press("BUTTON_SOUND");
    press("BUT_USECOEFF");
    press("BUTTON_CONTROL3");
    // The music and sound options list "on" first, so on is choice 0 and off is choice 1. The
    // coefficient option is the other way round: its choice equals the setting.
    EXPECT_EQ(settings.musicOn, 0);
    EXPECT_EQ(choice("TXT_MUSIC_N"), 1);
    EXPECT_EQ(choice("TXT_MUSIC_O"), 1);
    EXPECT_EQ(settings.soundOn, 1);
    EXPECT_EQ(choice("TXT_SOUND_O"), 0);
    EXPECT_EQ(settings.useCoefficients, 1);
    EXPECT_EQ(choice("TXT_USECOEFF_N"), 1);
    // OPT_PLAYER3 showed human (choice 0); the button moves it on.
    EXPECT_EQ(choice("OPT_PLAYER3"), 1);
    EXPECT_EQ(settings.control[2], Computer);
    press("BUTTON_CONTROL3");
    EXPECT_EQ(settings.control[2], Expert);
    press("BUTTON_CONTROL3");
    EXPECT_EQ(settings.control[2], Human);
    press("BUTTON_MUSIC");
    // Only the music needs the host to act at once. The sound button was pressed as well and left
    // no call.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"music off", "music on"}));
}

TEST_F(MenuFlowTest, ReadingAndComputerSpeedStepThroughTheirChoices) {
    menuFlow.prepareElements();
    EXPECT_EQ(choice("TXT_READDICE_N"), 0) << "at once";
    EXPECT_EQ(choice("TXT_COMPSPEED_O"), ComputerNormal);
    press("BUTTON_READDICE");
    EXPECT_EQ(settings.readDiceOnClick, 1);
    EXPECT_EQ(choice("TXT_READDICE_O"), 1);
    press("BUTTON_READDICE");
    EXPECT_EQ(settings.readDiceOnClick, 0);
    // Begins after the normal speed and ends on it, so three presses cover the wrap. The
    // enumerator serves as the choice number too.
    const int speeds[] = {ComputerFast, ComputerSlow, ComputerNormal};
    for (int speed : speeds) {
        press("BUTTON_COMPSPEED");
        EXPECT_EQ(settings.computerSpeed, speed);
        EXPECT_EQ(choice("TXT_COMPSPEED_N"), speed);
    }
}

TEST_F(MenuFlowTest, PhotosStepThroughTheTen) {
    menuFlow.prepareElements();
    // Seats count from 0 in photo() and from 1 in the element names, so photo(1) belongs to
    // GRAPH_PHOTO2. As many presses as there are photos lead back to the first.
    int first = menuFlow.photo(1);
    EXPECT_EQ(picture("GRAPH_PHOTO2"), 20 + first);
    for (int step = 1; step <= MenuPictures::kPhotoCount; ++step) {
        press("GRAPH_PHOTO2");
        EXPECT_EQ(menuFlow.photo(1), (first + step) % MenuPictures::kPhotoCount);
        EXPECT_EQ(picture("GRAPH_PHOTO2"), 20 + menuFlow.photo(1));
    }
}

TEST_F(MenuFlowTest, RulesQuitAndUnknownNamesReachTheHost) {
    press("BUTTON_RULE");
    press("BUTTON_PLAY");
    // There are six seats, so 7 is out of range, and BUT_SUBCOL below lacks its column number.
    // Names like these must not reach the host or be used as an index.
    press("BUTTON_PLAYER7");
    press("BUT_SUBCOL");
    press("BUTTON_YES");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"rules", "quit"}));
}

TEST_F(MenuFlowTest, PlayerNameTakesTheFocus) {
    press("BUTTON_PLAYER4");
    EXPECT_EQ(find("TXT_PLAYER4")->state, STATE_FOCUS);
    EXPECT_EQ(find("TXT_PLAYER3")->state, STATE_NORMAL);
}

TEST_F(MenuFlowTest, EscapeAsksToQuitAndNoReturnsToTheMenuLeft) {
    show("MENU_MAIN", false);
    show("MENU_OPTION", true);
    // escape() returns true when it has dealt with the key itself, as it does for the credits, the
    // pause and the results. False lets the key go on although the quit question has already been
    // put up.
    EXPECT_FALSE(menuFlow.escape()) << "the key goes on to the menu";
    EXPECT_FALSE(visible("MENU_OPTION"));
    EXPECT_TRUE(visible("MENU_SURETOQUIT"));
    press("BUTTON_NO");
    // MENU_MAIN was hidden at the start, so a No that always went to the main menu would fail
    // here.
    EXPECT_TRUE(visible("MENU_OPTION"));
    EXPECT_FALSE(visible("MENU_MAIN"));
    EXPECT_FALSE(visible("MENU_SURETOQUIT"));

    // A menu under a hidden root counts as closed.
    show("MENU", false);
    menuFlow.escape();
    EXPECT_TRUE(visible("MENU_OPTION"));
    EXPECT_FALSE(visible("MENU_SURETOQUIT"));
}

// The question asked by Escape in the options, answered No, leaves nothing
// behind: the same question asked next by the main menu's Quit button goes
// back to the main menu.
TEST_F(MenuFlowTest, NoAnsweredTwiceReturnsEachTimeToTheMenuThatAsked) {
    show("MENU_MAIN", false);
    show("MENU_OPTION", true);
    menuFlow.escape();
    press("BUTTON_NO");
    ASSERT_TRUE(visible("MENU_OPTION"));

    // Both menus are now hidden, so the flags after the second No show which one it chose.
    // escape() is not called this time, and a return menu remembered from the first round would
    // bring back the options.
    show("MENU_OPTION", false);
    show("MENU_SURETOQUIT", true); // the Quit button's own action
    press("BUTTON_NO");
    EXPECT_TRUE(visible("MENU_MAIN"));
    EXPECT_FALSE(visible("MENU_OPTION"));
    EXPECT_FALSE(visible("MENU_SURETOQUIT"));
}

TEST_F(MenuFlowTest, EscapeOrAClickClosesTheCredits) {
    for (bool byClick : {false, true}) {
        SCOPED_TRACE(byClick);
        // Without open credits the click is not used up. In the second pass this also checks that
        // closing them by Escape left nothing open.
        EXPECT_FALSE(menuFlow.clickWhileCredits());
        show("MENU_MAIN", false);
        show("MENU_CREDIT", true);
        press("BUTTON_CREDIT");
        EXPECT_TRUE(byClick ? menuFlow.clickWhileCredits() : menuFlow.escape());
        EXPECT_FALSE(menuFlow.creditsOpen());
        EXPECT_FALSE(visible("MENU_CREDIT"));
        EXPECT_TRUE(visible("MENU_MAIN"));
        EXPECT_FALSE(visible("MENU_SURETOQUIT"));
    }
}

TEST_F(MenuFlowTest, AGameStartsPausesResumesAndEscapeLeavesItsResults) {
    setUp({Computer}, {Free});
    show("MENU_PLAYER", true);
    // Clears visible and active together, so the start of the game has to set both.
    find("GAME")->flags = 0;
    press("BUTTON_TOGAME");
    EXPECT_FALSE(visible("MENU_PLAYER"));
    EXPECT_TRUE(visible("GAME") && active("GAME"));
    EXPECT_EQ(flow.game().currentPlayer, 0) << "a new game began with the first seat";

    // MENU and GAME take turns: pausing turns the first on and the second off, resuming does the
    // reverse. Both flags are checked, since a hidden element left active could still take input.
    menuFlow.pause();
    EXPECT_TRUE(visible("MENU_PAUSE") && active("MENU_PAUSE"));
    EXPECT_FALSE(visible("GAME") || active("GAME"));
    EXPECT_TRUE(visible("MENU") && active("MENU"));
    press("BUT_PAUSE_RETURN");
    EXPECT_TRUE(visible("GAME") && active("GAME"));
    EXPECT_FALSE(visible("MENU") || active("MENU"));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"game", "menus", "resume"}));

    runComputers();
    ASSERT_TRUE(flow.finished());
    // Resuming turned the MENU root off, and the results hang under it. showResults() has to turn
    // the root on again or they would stay invisible.
    menuFlow.showResults();
    EXPECT_TRUE(visible("MENU") && active("MENU")) << "the results show after a resumed pause";
    show("MENU_ENDGAME", true);
    show("MENU_MAIN", false);
    EXPECT_TRUE(menuFlow.escape());
    EXPECT_TRUE(visible("MENU_MAIN"));
    EXPECT_FALSE(visible("MENU_ENDGAME"));
    EXPECT_FALSE(visible("MENU_SURETOQUIT")) << "no quit question over the results";
}

TEST_F(MenuFlowTest, PreparingTheElementsShowsTheSettings) {
    settings.playerCount = 4;
    settings.columnCount = 2;
    settings.columnTypes[1] = Upward;
    settings.control[3] = Computer;
    settings.screenWidth = 1024;
    settings.musicOn = 0;
    settings.useCoefficients = 1;
    find("MENU_GRID")->channels[TRANSLATION_X] = -10;
    find("MENU_GRID")->channels[TRANSLATION_Y] = 20;
    find("BUT_NXTSHOOT")->channels[TRANSLATION_X] = 100;
    find("GRA_NXTSHOOTO")->setFlag(GuiFlags::VISIBLE, false);
    menuFlow.prepareElements();

    // Six entries 50 apart, centred on 0, run from 125 down to -125. The one at 75 is
    // BUTTON_SCORE, which is not checked here.
    EXPECT_EQ(ty("BUTTON_PLAY"), 125);
    EXPECT_EQ(ty("TXT_PLAY_O"), 125);
    EXPECT_EQ(ty("TXT_RULE_N"), 25);
    EXPECT_EQ(ty("BUTTON_OPTION"), -25);
    EXPECT_EQ(ty("BUTTON_CREDIT"), -75);
    EXPECT_EQ(ty("TXT_QUIT_O"), -125);
    EXPECT_EQ(picture("BUTTON_NBPLAYER"), 13);
    EXPECT_TRUE(visible("SUB_PLAYER4"));
    EXPECT_FALSE(visible("SUB_PLAYER5"));
    EXPECT_EQ(tx("SUB_PLAYER4"), 0);
    EXPECT_EQ(choice("OPT_PLAYER4"), Computer);
    EXPECT_EQ(choice("OPT_PLAYER1"), Human);
    EXPECT_FALSE(visible("SUB_COL3"));
    EXPECT_EQ(choice("SUB_COL2"), Upward + 1);
    EXPECT_EQ(choice("OPT_SUBCOL2"), Upward);
    EXPECT_EQ(choice("TXT_RESOLUTION_O"), 1);
    EXPECT_EQ(choice("TXT_MUSIC_N"), 1);
    EXPECT_EQ(choice("TXT_SOUND_N"), 0);
    EXPECT_EQ(choice("TXT_USECOEFF_N"), 1);
    auto* camera = static_cast<GuiCamera*>(find("CAMERA"));
    EXPECT_EQ(camera->width, 1024);
    EXPECT_EQ(camera->height, 768);
    // The grid moves by half of what the screen has beyond 800 x 600: (1024 - 800) / 2 = 112 to
    // the left gives -10 - 112 = -122, and (768 - 600) / 2 = 84 up gives 20 + 84 = 104. The button
    // below is scaled instead: 100 * 1024 / 800 = 128.
    EXPECT_EQ(tx("MENU_GRID"), -122);
    EXPECT_EQ(ty("MENU_GRID"), 104);
    EXPECT_FLOAT_EQ(tx("BUT_NXTSHOOT"), 128);
    EXPECT_TRUE(visible("GRA_NXTSHOOTO"));
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(picture("GRAPH_PHOTO" + std::to_string(n)), 20 + menuFlow.photo(n - 1));
}

TEST_F(MenuFlowTest, DuringAGameOnlyTheGameHearsTheMessages) {
    settings.playerCount = 3;
    // The same message with false would step the count from 3 to 4.
    menuFlow.handleMessage("BUTTON_NBPLAYER", true);
    EXPECT_EQ(settings.playerCount, 3);
}

// The display: a window or the whole screen, applied when the options are
// left, like the resolution.
TEST_F(MenuFlowTest, DisplayModeTogglesAndTakesEffectWhenTheOptionsAreLeft) {
    menuFlow.prepareElements();
    EXPECT_EQ(choice("TXT_DISPLAY_N"), 0) << "a window by default";
    press("BUTTON_DISPLAY");
    EXPECT_EQ(settings.fullScreen, 1);
    EXPECT_EQ(choice("TXT_DISPLAY_N"), 1);
    EXPECT_EQ(choice("TXT_DISPLAY_O"), 1);
    press("BUTTON_OPTIONTOMAIN");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"reset video"}));
    // The recording host does not switch by itself, so the test reports the new mode for it.
    // Leaving the options then stays quiet only if the widths agree too, which rests on the
    // default setting matching the host's 800.
    host.fullScreen = true;
    host.calls.clear();
    press("BUTTON_OPTIONTOMAIN");
    EXPECT_TRUE(host.calls.empty()) << "the display already is what the settings ask";
    press("BUTTON_DISPLAY");
    EXPECT_EQ(settings.fullScreen, 0);
    EXPECT_EQ(choice("TXT_DISPLAY_N"), 0);
}

// The pause menu: Escape resumes; leaving asks first, Escape on the question
// goes back to the pause menu, and "yes" drops the game for the main menu.
TEST_F(MenuFlowTest, EscapeClosesThePauseAndLeavingDropsTheGame) {
    // A human sits first and runComputers() is not called, so the game is still going when it is
    // paused and left.
    setUp({Human, Computer}, {Free});
    show("MENU_MAIN", false);
    press("BUTTON_TOGAME");
    menuFlow.pause();
    EXPECT_TRUE(menuFlow.escape());
    EXPECT_FALSE(visible("MENU_PAUSE"));
    EXPECT_TRUE(visible("GAME") && active("GAME"));
    EXPECT_FALSE(visible("MENU_SURETOQUIT")) << "Escape in the pause asks nothing";
    EXPECT_EQ(host.calls.back(), "resume");

    menuFlow.pause();
    // The script swaps the pause menu for the question.
    show("MENU_PAUSE", false);
    show("MENU_LEAVEGAME", true);
    EXPECT_TRUE(menuFlow.escape());
    EXPECT_FALSE(visible("MENU_LEAVEGAME"));
    EXPECT_TRUE(visible("MENU_PAUSE")) << "back to the pause menu, still paused";
    EXPECT_FALSE(visible("GAME"));

    show("MENU_PAUSE", false);
    show("MENU_LEAVEGAME", true);
    press("BUTTON_LEAVE_YES");
    EXPECT_TRUE(visible("MENU_MAIN"));
    for (const char* hidden : {"MENU_LEAVEGAME", "MENU_PAUSE", "GAME", "MENU_ENDGAME"})
        EXPECT_FALSE(visible(hidden)) << hidden;
    EXPECT_FALSE(active("GAME"));
    // -1 is the mark of no game; a running game has a seat number from 0 here.
    EXPECT_EQ(flow.game().currentPlayer, -1) << "no game left";
    EXPECT_FALSE(flow.finished());
    EXPECT_FALSE(flow.computerPlaying());
    // With no game, Escape on the main menu asks to quit as ever.
    EXPECT_FALSE(menuFlow.escape());
    EXPECT_TRUE(visible("MENU_SURETOQUIT"));
}

// "Play again" deals the game that ended once more, whatever the menus
// hold since.
TEST_F(MenuFlowTest, PlayAgainStartsTheSameConfiguration) {
    setUp({Computer, Computer}, {Free, Downward}, 1);
    find("TXT_PLAYER2")->text = u"Zoe";
    press("BUTTON_TOGAME");
    runComputers();
    ASSERT_TRUE(flow.finished());
    // A copy, not a reference: flow.game() returns the live state, which the next game overwrites.
    const GameState ended = flow.game();
    // From here on the menus disagree with the ended game in column count, coefficients, name and
    // control. A new game built from them would have one column and a player called Max.
    settings.columnCount = 1;
    settings.useCoefficients = 0;
    find("TXT_PLAYER2")->text = u"Max";
    static_cast<GuiOption*>(find("OPT_PLAYER1"))->selectChoice(Human);
    show("MENU_ENDGAME", true);
    find("GAME")->flags = 0;
    host.calls.clear();

    press("BUTTON_PLAYAGAIN");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"game"}));
    EXPECT_FALSE(visible("MENU_ENDGAME"));
    EXPECT_TRUE(visible("GAME") && active("GAME"));
    const GameState& again = flow.game();
    EXPECT_FALSE(again.finished);
    EXPECT_EQ(again.currentPlayer, 0);
    EXPECT_EQ(again.settings.playerCount, 2);
    EXPECT_EQ(again.settings.columnCount, 2);
    EXPECT_EQ(again.settings.columnTypes[0], Free);
    EXPECT_EQ(again.settings.columnTypes[1], Downward);
    EXPECT_EQ(again.settings.useCoefficients, 1);
    for (int n = 0; n < 2; ++n) {
        EXPECT_EQ(again.players[n].control, ended.players[n].control);
        EXPECT_EQ(again.players[n].photo, ended.players[n].photo);
        EXPECT_EQ(std::u16string(again.players[n].name), std::u16string(ended.players[n].name));
        EXPECT_EQ(again.players[n].grandTotal, -1) << "fresh sheets";
    }
    EXPECT_EQ(std::u16string(again.players[1].name), u"Zoe");
}

// The names and photos come from the roster kept between launches and go
// back into it as the players' menu shows them.
TEST_F(MenuFlowTest, NamesAndPhotosComeFromAndGoBackToTheRoster) {
    menuFlow.prepareElements();
    PlayerRoster fresh = menuFlow.roster();
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(fresh.photos[n], n) << "six different photos by default";

    PlayerRoster kept;
    kept.names[0] = u"Zo\u00e9";
    kept.photos[0] = 9;
    kept.photos[1] = 42; // out of range: the seat's own
    menuFlow.prepareElements(kept);
    // text() gives one byte per character here, so the accented letter comes back as the single
    // byte e9.
    EXPECT_EQ(text("TXT_PLAYER1"), std::string("Zo\xe9"));
    EXPECT_EQ(text("TXT_PLAYER2"), "P2") << "an empty name leaves the menu's own";
    EXPECT_EQ(picture("GRAPH_PHOTO1"), 29);
    EXPECT_EQ(picture("GRAPH_PHOTO2"), 21);
    press("GRAPH_PHOTO3");
    find("TXT_PLAYER4")->text = u"Max";
    // Reading the roster back gives the corrected values: seat 2 returns its own photo 1, not the
    // 42 it was handed, and seat 3 went from its default 2 to 3 with one press.
    PlayerRoster back = menuFlow.roster();
    EXPECT_EQ(back.names[0], u"Zo\u00e9");
    EXPECT_EQ(back.names[3], u"Max");
    EXPECT_EQ(back.photos[0], 9);
    EXPECT_EQ(back.photos[1], 1);
    EXPECT_EQ(back.photos[2], 3);
}

// A button left hovered when its menu was hidden is plain again when the
// game shows the menu once more.
TEST_F(MenuFlowTest, AMenuShownAgainHasNoHoveredButton) {
    auto* play = under<GuiButton>("BUTTON_HOVERED", "MENU_MAIN");
    // Set by hand in place of a mouse move. No mouse event follows, so the state can be reset only
    // by the menu being hidden and shown.
    play->state = STATE_OVER;
    EXPECT_FALSE(menuFlow.escape()) << "asks to quit";
    ASSERT_FALSE(visible("MENU_MAIN"));
    press("BUTTON_NO");
    EXPECT_TRUE(visible("MENU_MAIN"));
    EXPECT_EQ(play->state, STATE_NORMAL);
}

// Continue shows while a game is kept, as asked each time the main menu
// comes into view; the entries then make room for it at the top and the
// panel grows.
TEST_F(MenuFlowTest, ContinueShowsOnlyWhileAGameIsKept) {
    frame();
    EXPECT_FALSE(shown("BUTTON_CONTINUE"));
    EXPECT_EQ(ty("BUTTON_PLAY"), 125);
    EXPECT_FLOAT_EQ(find("GRA_MAIN_PANEL")->channels[SCALE_Y], 0.8f);

    // Back from the players' menu (the script shows the main menu).
    show("MENU_MAIN", false);
    // This frame must see the menu hidden. Without it the menu would never seem to come into view
    // and the host would not be asked about the kept game again.
    frame();
    host.kept = true;
    show("MENU_MAIN", true);
    frame();
    EXPECT_TRUE(shown("BUTTON_CONTINUE") && shown("TXT_CONTINUE_N"));
    // A seventh entry keeps the spacing of 50 and the centre at 0: Continue takes 150, and the
    // others each move down by 25, Play from 125 to 100.
    const struct {
        const char* name;
        float y;
    } entries[] = {{"BUTTON_CONTINUE", 150}, {"TXT_CONTINUE_N", 150}, {"BUTTON_PLAY", 100},
                   {"TXT_PLAY_O", 100},      {"BUTTON_SCORE", 50},    {"TXT_QUIT_O", -150}};
    for (const auto& entry : entries)
        EXPECT_EQ(ty(entry.name), entry.y) << entry.name;
    // The panel grows by one entry's step: 0.8 is 320 / 400, and 50 more makes 370 / 400.
    EXPECT_FLOAT_EQ(find("GRA_MAIN_PANEL")->channels[SCALE_Y], 370.0f / 400);

    press("BUTTON_CONTINUE");
    EXPECT_EQ(host.calls, std::vector<std::string>{"continue"});
    EXPECT_FALSE(visible("MENU_MAIN"));
    EXPECT_TRUE(visible("GAME") && active("GAME"));

    // Back from the game's results by Escape, with nothing kept any more:
    // the main menu shows without Continue before the next frame.
    host.kept = false;
    frame();
    playToTheResults();
    EXPECT_TRUE(menuFlow.escape());
    ASSERT_TRUE(shown("MENU_MAIN"));
    EXPECT_FALSE(shown("BUTTON_CONTINUE"));
    EXPECT_EQ(ty("BUTTON_PLAY"), 125);
}

// The words of the problem the host names go into the lines under the
// entries, one line per choice; the lines follow the panel down when
// Continue shows too.
TEST_F(MenuFlowTest, AKeptGameProblemShowsUnderTheEntries) {
    const struct {
        const char* problem;
        bool kept;
        std::vector<std::string> lines;
        float y;
    } cases[] = {
        {"", false, {}, -190},
        {"TXT_RECORD_NEWER", false, {"Saved by a newer", "version."}, -190},
        {"TXT_RECORD_NEWER", true, {"Saved by a newer", "version."}, -215},
        {"TXT_ONE_LINE", false, {"Unreadable."}, -190},
        {"TXT_NOT_IN_THE_MENU", false, {}, -190},
    };
    // The first line sits at -190, or at -215 with Continue, and the second 25 lower, so -240 in
    // the third case. The one-line case follows a two-line one and thus checks that a line no
    // longer used is hidden again. A name without an element gives no lines.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        host.problem = c.problem;
        host.kept = c.kept;
        show("MENU_MAIN", false);
        frame();
        show("MENU_MAIN", true);
        frame();
        for (size_t n = 1; n <= 2; ++n) {
            const std::string line = "TXT_KEPTPROBLEM" + std::to_string(n);
            const bool said = n <= c.lines.size();
            EXPECT_EQ(shown(line), said) << line;
            if (said) {
                EXPECT_EQ(text(line), c.lines[n - 1]);
                EXPECT_EQ(ty(line), c.y - 25 * float(n - 1));
            }
        }
    }
}

// While a game is kept, a new game from the players' menu or the results
// asks first. Yes starts it; No and Escape go back to the menu that asked
// with nothing started.
TEST_F(MenuFlowTest, ANewGameAsksFirstWhileAGameIsKept) {
    enum Answer { Yes, No, Escape };
    const struct {
        const char* button;
        const char* from;
        Answer answer;
    } cases[] = {
        {"BUTTON_TOGAME", "MENU_PLAYER", Yes},    {"BUTTON_TOGAME", "MENU_PLAYER", No},
        {"BUTTON_TOGAME", "MENU_PLAYER", Escape}, {"BUTTON_PLAYAGAIN", "MENU_ENDGAME", Yes},
        {"BUTTON_PLAYAGAIN", "MENU_ENDGAME", No}, {"BUTTON_PLAYAGAIN", "MENU_ENDGAME", Escape},
    };
    for (const auto& c : cases) {
        // The answer indexes the letters, so the enumerators must keep the order Yes, No, Escape.
        SCOPED_TRACE(std::string(c.button) + " answered " + "YNE"[c.answer]);
        // Off while the case is prepared, because the results are reached by starting a game
        // through the same button. It is switched on just before the press under test.
        host.kept = false;
        for (const char* menu : {"MENU_MAIN", "MENU_PLAYER", "MENU_ENDGAME"})
            show(menu, false);
        const bool again = std::string(c.from) == "MENU_ENDGAME";
        if (again) {
            playToTheResults();
        } else {
            setUp({Computer}, {Free});
            flow.abandon(); // the game of the case before
        }
        host.calls.clear();
        show(c.from, true);
        find("GAME")->flags = 0;
        host.kept = true;

        press(c.button);
        EXPECT_TRUE(visible("MENU_SURETONEW"));
        EXPECT_FALSE(visible(c.from));
        EXPECT_TRUE(host.calls.empty()) << "nothing starts before the answer";
        EXPECT_FALSE(visible("GAME"));

        if (c.answer == Escape)
            EXPECT_TRUE(menuFlow.escape());
        else
            press(c.answer == Yes ? "BUTTON_NEW_YES" : "BUTTON_NEW_NO");
        EXPECT_FALSE(visible("MENU_SURETONEW"));
        EXPECT_FALSE(visible("MENU_SURETOQUIT"));
        if (c.answer == Yes) {
            EXPECT_EQ(host.calls, std::vector<std::string>{"game"});
            EXPECT_FALSE(visible(c.from));
            EXPECT_TRUE(visible("GAME") && active("GAME"));
            EXPECT_EQ(flow.game().currentPlayer, 0) << "a new game began";
            EXPECT_FALSE(flow.finished());
        } else {
            EXPECT_TRUE(host.calls.empty());
            EXPECT_TRUE(visible(c.from));
            EXPECT_FALSE(visible("MENU_MAIN"));
            EXPECT_FALSE(visible("GAME"));
            // Coming from the results the old game must still be finished, so that the menu can go
            // on offering it; coming from the players' menu there was none.
            EXPECT_EQ(flow.finished(), again) << "the ended game is still there";
            if (!again) {
                EXPECT_EQ(flow.game().currentPlayer, -1) << "no game began";
            }
        }
    }
}

TEST_F(MenuFlowTest, WatchAgainPlaysTheResultsGameBack) {
    show("MENU_ENDGAME", true);
    // Clears active as well as visible, so both must be set by the successful watch.
    find("GAME")->flags = 0;
    press("BUTTON_WATCHAGAIN");
    EXPECT_EQ(host.calls, std::vector<std::string>{"watch"});
    EXPECT_FALSE(visible("MENU_ENDGAME"));
    EXPECT_TRUE(visible("GAME") && active("GAME"));
}

// A kept game that cannot be read after all leaves the menu that asked for
// it on the screen, not an empty table.
TEST_F(MenuFlowTest, AKeptGameThatCannotBePlayedLeavesTheMenuShown) {
    host.playable = false;
    const struct {
        const char* menu;
        const char* button;
    } cases[] = {{"MENU_MAIN", "BUTTON_CONTINUE"}, {"MENU_ENDGAME", "BUTTON_WATCHAGAIN"}};
    for (const auto& c : cases) {
        // The host records the request but answers false, so the menu must not be hidden before
        // that answer is known.
        show(c.menu, true);
        press(c.button);
        EXPECT_TRUE(visible(c.menu)) << c.button;
        EXPECT_FALSE(visible("GAME")) << c.button;
    }
}

} // namespace
