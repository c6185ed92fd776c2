/*
 * Turns the names of pressed buttons and the Escape key into changed settings, switches between
 * menus and calls to the game or its host. Once a frame handleStoredMessages drains the menu
 * system's messages through handleMessage, lets the GUI update and then checks whether the main
 * menu came into view. During a game the names go to GameFlow instead. Between calls,
 * creditsOpen_, askedFor_ and returnMenu_ remember what is open and where a "no" leads back.
 * Elements are looked up by name at each use, so no pointers to them are kept.
 */
#include "game/MenuFlow.h"

#include "game/ElementNames.h"
#include "game/GameFlow.h"
#include "game/MenuElements.h"
#include "gui/GuiOption.h"
#include "gui/MenuSystem.h"

#include <cstdlib>
#include <string>

using namespace element_names;

namespace {

// Bounds the seat numbers taken from button names, which index photoIndex_ with its six entries;
// raising it means enlarging that array too. numberAfter reads a single digit, so no limit here
// can go beyond 9.
constexpr int kMaxPlayerCount = 6;
constexpr int kMaxColumnCount = 5;
constexpr int kColumnTypeCount = 5;
constexpr int kControlCount = 3;

// The menus Escape closes into the quit question, in the order asked.
constexpr const char* kQuittableMenus[] = {kMainMenu, kOptionsMenu, kPlayersMenu, kCredits};

// The number after a prefix, as in BUT_SUBCOL3; 0 when the name has none
// in 1..max.
int numberAfter(std::string_view name, std::string_view prefix, int max) {
    // The name must be exactly one character longer than the prefix, so BUT_SUBCOL12 is refused
    // rather than read as 1 or 2.
    if (name.size() != prefix.size() + 1 || name.substr(0, prefix.size()) != prefix)
        return 0;
    // A character that is no digit lands outside 1..max and gives 0 as well. Callers can therefore
    // use the result directly as the condition of an if.
    int n = name.back() - '0';
    return n >= 1 && n <= max ? n : 0;
}

} // namespace

MenuFlow::MenuFlow(MenuSystem& menu, Settings& settings, GameFlow& game, MenuHost& host)
    : menu_(menu), settings_(settings), game_(game), host_(host) {}

GuiElement* MenuFlow::element(std::string_view name) const {
    return menu_.findByName(name);
}

GuiElement* MenuFlow::numbered(const char* prefix, int n) const {
    return menu_.findByName(prefix + std::to_string(n));
}

void MenuFlow::handleStoredMessages(float dt, bool inGame) {
    // An empty name marks the end of the queue. The inGame value holds for the whole queue, even
    // when one of its messages starts a game.
    for (StoredMessage message = menu_.popStoredMessage(); !message.name.empty();
         message = menu_.popStoredMessage())
        handleMessage(message.name, inGame);
    menu_.update(dt);
    // Comes after the messages and the update, so a main menu that either of them showed is laid
    // out in the same frame.
    followMainMenu();
}

void MenuFlow::handleMessage(std::string_view name, bool inGame) {
    if (inGame) {
        game_.gameActivation(name);
        return;
    }
    if (name == kPlayerCountButton)
        nextPlayerCount();
    else if (name == kColumnCountButton)
        nextColumnCount();
    else if (name == kRulesButton)
        host_.showRules();
    else if (name == kCreditsButton)
        creditsOpen_ = true;
    else if (name == kScoresButton)
        showScores();
    else if (name == kCoefficientsButton) {
        // Subtracting from 1 flips the setting, which works only while it holds 0 or 1; the other
        // switches below rely on the same.
        settings_.useCoefficients = 1 - settings_.useCoefficients;
        // This label is a single element, so it is set directly and not through choose, which sets
        // a pair.
        selectChoice(element(kCoefficientsLabel), settings_.useCoefficients);
    } else if (name == kYesButton)
        host_.quitGame();
    else if (name == kNoButton)
        answerNo();
    else if (name == kStartGameButton)
        askForNewGame(NewGame::Fresh);
    else if (name == kContinueButton)
        playKeptGame(kMainMenu, &MenuHost::continueGame);
    else if (name == kNewGameYesButton)
        answerNewGame(true);
    else if (name == kNewGameNoButton)
        answerNewGame(false);
    else if (name == kResolutionButton)
        nextResolution();
    else if (name == kMusicButton) {
        settings_.musicOn = 1 - settings_.musicOn;
        // The label's choices run opposite to the setting: on is choice 0, off is choice 1. The
        // sound label does the same, while the display and dice labels use the setting itself as
        // the choice.
        choose(kMusicLabel, settings_.musicOn ? 0 : 1);
        host_.musicSwitched(settings_.musicOn != 0);
    } else if (name == kSoundButton) {
        settings_.soundOn = 1 - settings_.soundOn;
        choose(kSoundLabel, settings_.soundOn ? 0 : 1);
    } else if (name == kDisplayButton) {
        settings_.fullScreen = 1 - settings_.fullScreen;
        choose(kDisplayLabel, settings_.fullScreen);
    } else if (name == kReadDiceButton) {
        settings_.readDiceOnClick = 1 - settings_.readDiceOnClick;
        choose(kReadDiceLabel, settings_.readDiceOnClick);
    } else if (name == kComputerSpeedButton) {
        // ComputerFast is the last speed; the step after it wraps to 0.
        settings_.computerSpeed = (settings_.computerSpeed + 1) % (ComputerFast + 1);
        choose(kComputerSpeedLabel, settings_.computerSpeed);
    } else if (name == kOptionsToMainButton)
        leaveOptions();
    else if (name == kResumeButton)
        resumeGame();
    else if (name == kLeaveYesButton)
        leaveGame();
    else if (name == kPlayAgainButton)
        askForNewGame(NewGame::Again);
    else if (name == kWatchAgainButton)
        playKeptGame(kResults, &MenuHost::watchAgain);
    else
        handleNumbered(name);
}

// The per-player and per-column buttons; false for any other name.
bool MenuFlow::handleNumbered(std::string_view name) {
    // The numbers in the names count from 1, and the arrays in the settings and photoIndex_ from
    // 0, hence the n - 1 wherever one is indexed.
    if (int n = numberAfter(name, kColumnTypeButton, kMaxColumnCount))
        nextColumnType(n);
    else if (int n = numberAfter(name, kSeatNameButton, kMaxPlayerCount)) {
        if (GuiElement* field = numbered(kSeatName, n))
            field->setState(STATE_FOCUS);
    } else if (int n = numberAfter(name, kSeatControlButton, kMaxPlayerCount))
        nextControl(n);
    else if (int n = numberAfter(name, kSeatPhoto, kMaxPlayerCount)) {
        photoIndex_[n - 1] = (photoIndex_[n - 1] + 1) % MenuPictures::kPhotoCount;
        showPhoto(n);
    } else
        return false;
    return true;
}

void MenuFlow::nextPlayerCount() {
    // Steps through 1..6 without ever giving 0: 5 % 6 + 1 is 6, and 6 % 6 + 1 is 1 again.
    settings_.playerCount = settings_.playerCount % kMaxPlayerCount + 1;
    showPlayerCount();
    // A new count also changes how the boxes are spread over their rows, so showing and hiding
    // them is not enough.
    layOutPlayers();
}

void MenuFlow::nextColumnCount() {
    settings_.columnCount = settings_.columnCount % kMaxColumnCount + 1;
    showColumnCount();
}

void MenuFlow::nextColumnType(int column) {
    GuiElement* option = numbered(kColumnTypeChoice, column);
    // The step starts from what the option shows, not from the setting. A missing option reports
    // -1, so the type becomes 0; after the last type, 4 + 1 reaches kColumnTypeCount and wraps to
    // 0.
    int type = currentChoice(option) + 1;
    if (type <= 0 || type >= kColumnTypeCount)
        type = 0;
    selectChoice(option, type);
    settings_.columnTypes[column - 1] = type;
}

// The option shows the control; the setting follows what it shows.
void MenuFlow::nextControl(int player) {
    GuiElement* option = numbered(kSeatControl, player);
    if (auto* choices = dynamic_cast<GuiOption*>(option)) {
        choices->nextChoice();
        int control = choices->currentChoice();
        // A script may give the option more choices than there are controls; a choice outside 0..2
        // leaves the setting as it was.
        if (control >= 0 && control < kControlCount)
            settings_.control[player - 1] = control;
    } else {
        // With no option to follow, the setting itself steps through 0, 1, 2 and back to 0.
        settings_.control[player - 1] = (settings_.control[player - 1] + 1) % kControlCount;
    }
}

// Goes from 800 x 600 to 1024 x 768, to 1280 x 1024 and back. A width that is none of these also
// leads to 800 x 600. The choice numbers must match those prepareElements selects for the same
// widths.
void MenuFlow::nextResolution() {
    int choice;
    if (settings_.screenWidth == 800) {
        settings_.screenWidth = 1024;
        settings_.screenHeight = 768;
        choice = 1;
    } else if (settings_.screenWidth == 1024) {
        settings_.screenWidth = 1280;
        settings_.screenHeight = 1024;
        choice = 2;
    } else {
        settings_.screenWidth = 800;
        settings_.screenHeight = 600;
        choice = 0;
    }
    choose(kResolutionLabel, choice);
}

// The display changes only when the options are left, and only when the
// size or the full screen differs from the one it runs at.
void MenuFlow::leaveOptions() {
    // Only the width is compared, since nextResolution gives each width one height. When nothing
    // changed, the configured height is taken from the running display and the menus are not
    // touched here.
    if (host_.displayWidth() == settings_.screenWidth &&
        host_.displayFullScreen() == (settings_.fullScreen != 0)) {
        settings_.screenHeight = host_.displayHeight();
        return;
    }
    host_.resetVideo();
    showMenu(menu_, element(kMainMenu));
    setVisible(element(kOptionsMenu), false);
}

// The game screen takes over from the menu when the host could start the
// kept game; otherwise the menu stays.
void MenuFlow::playKeptGame(const char* menu, bool (MenuHost::*start)()) {
    // The switch to the game screen is made before the host is asked, and taken back if the start
    // fails. The start is either continueGame from the main menu or watchAgain from the results.
    setVisible(element(menu), false);
    setShownAndActive(element(kGameScreen), true);
    if ((host_.*start)())
        return;
    setShownAndActive(element(kGameScreen), false);
    showMenu(menu_, element(menu));
}

void MenuFlow::askForNewGame(NewGame start) {
    // Without a kept game there is nothing to lose, so the new game starts at once.
    if (!host_.gameToContinue()) {
        if (start == NewGame::Again)
            playAgain();
        else
            startGame();
        return;
    }
    // Remembered until the answer comes in a later message or by Escape; it decides both which
    // game starts and which menu a "no" returns to.
    askedFor_ = start;
    setVisible(element(start == NewGame::Again ? kResults : kPlayersMenu), false);
    showMenu(menu_, element(kNewGameQuestion));
}

// No goes back to the menu that asked, with nothing started.
void MenuFlow::answerNewGame(bool yes) {
    // Taken and cleared before anything else, so a second answer finds None and does no more than
    // hide the question.
    const NewGame start = askedFor_;
    askedFor_ = NewGame::None;
    setVisible(element(kNewGameQuestion), false);
    if (start == NewGame::None)
        return;
    if (!yes)
        showMenu(menu_, element(start == NewGame::Again ? kResults : kPlayersMenu));
    else if (start == NewGame::Again)
        playAgain();
    else
        startGame();
}

bool MenuFlow::closeNewGameQuestion() {
    const GuiElement* question = element(kNewGameQuestion);
    if (!question || !question->isVisible())
        return false;
    // Escape counts as "no", so the menu that asked comes back and the kept game stays.
    answerNewGame(false);
    return true;
}

// Reached only from askForNewGame and answerNewGame, so the question about a kept game has been
// settled by then; the same holds for playAgain.
void MenuFlow::startGame() {
    setVisible(element(kPlayersMenu), false);
    setShownAndActive(element(kGameScreen), true);
    host_.enterGame();
    game_.newGame();
}

// The same players on the same columns: the game that ended is dealt again.
void MenuFlow::playAgain() {
    setVisible(element(kResults), false);
    setShownAndActive(element(kGameScreen), true);
    host_.enterGame();
    game_.playAgain();
}

void MenuFlow::resumeGame() {
    setVisible(element(kPauseMenu), false);
    setVisible(element(kLeaveQuestion), false);
    setShownAndActive(element(kGameScreen), true);
    // Hides the parent of the menus as a whole, which is why pause and showResults have to switch
    // it on again.
    setShownAndActive(element(kMenus), false);
    host_.resumeGame();
}

// The paused game is dropped; the menus stay, from the main one.
void MenuFlow::leaveGame() {
    game_.abandon();
    setVisible(element(kLeaveQuestion), false);
    setVisible(element(kPauseMenu), false);
    setShownAndActive(element(kGameScreen), false);
    setVisible(element(kResults), false);
    showMenu(menu_, element(kMainMenu));
}

void MenuFlow::answerNo() {
    // returnMenu_ is set only by askToQuit. If the quit question was opened another way it is
    // empty, and "no" leads to the main menu.
    GuiElement* back = returnMenu_.empty() ? element(kMainMenu) : element(returnMenu_);
    showMenu(menu_, back);
    // Cleared so that the next question does not return to a menu remembered from this one.
    returnMenu_.clear();
    setVisible(element(kQuitQuestion), false);
}

void MenuFlow::closeCredits() {
    creditsOpen_ = false;
    setVisible(element(kCredits), false);
    showMenu(menu_, element(kMainMenu));
}

// After a game, Escape leaves the results for the main menu until the next
// game starts.
bool MenuFlow::closeResults() {
    if (!game_.finished())
        return false;
    showMenu(menu_, element(kMainMenu));
    setVisible(element(kResults), false);
    return true;
}

void MenuFlow::askToQuit() {
    for (const char* name : kQuittableMenus) {
        GuiElement* shown = element(name);
        // The first visible menu in the list is the one replaced by the question; with none
        // visible, no question appears.
        if (!shown || !shown->isVisible())
            continue;
        returnMenu_ = name;
        setVisible(shown, false);
        setVisible(element(kQuitQuestion), true);
        return;
    }
}

// Escape backs out of the pause menu: from the question about leaving to
// the pause menu, from the pause menu into the game.
bool MenuFlow::closePause() {
    GuiElement* question = element(kLeaveQuestion);
    if (question && question->isVisible()) {
        setVisible(question, false);
        showMenu(menu_, element(kPauseMenu));
        return true;
    }
    GuiElement* pause = element(kPauseMenu);
    if (!pause || !pause->isVisible())
        return false;
    resumeGame();
    return true;
}

// The question about the kept game comes first: the results may lie under it.
bool MenuFlow::escape() {
    bool handled = true;
    // Each close function reports whether it had something to close, and the chain stops at the
    // first that did, so one press undoes one step. Only when all of them decline does the quit
    // question come up, and the result is then false.
    if (creditsOpen_)
        closeCredits();
    else if (!closeNewGameQuestion() && !closeResults() && !closeScores() && !closePause()) {
        askToQuit();
        handled = false;
    }
    // The main menu may show before the next frame's messages.
    followMainMenu();
    return handled;
}

bool MenuFlow::clickWhileCredits() {
    if (!creditsOpen_)
        return false;
    closeCredits();
    // Done at once, so the main menu is laid out without waiting for the next
    // handleStoredMessages.
    followMainMenu();
    return true;
}

void MenuFlow::showResults() {
    setShownAndActive(element(kMenus), true);
}

void MenuFlow::pause() {
    setShownAndActive(element(kPauseMenu), true);
    setShownAndActive(element(kGameScreen), false);
    setShownAndActive(element(kMenus), true);
    host_.enterMenus();
}
