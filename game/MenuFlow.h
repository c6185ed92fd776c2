#pragma once

#include "game/PlayerRoster.h"
#include "game/Settings.h"

#include <string>
#include <string_view>

class GameFlow;
class GuiElement;
class MenuSystem;
struct ScoreBook;

// What the menus ask of the application around them.
class MenuHost {
  public:
    virtual ~MenuHost() = default;
    virtual void showRules() = 0;
    // The game screen takes over: a new game, or the paused one resumed.
    virtual void enterGame() = 0;
    virtual void resumeGame() = 0;
    // Back to the menus from a game (the pause menu).
    virtual void enterMenus() = 0;
    virtual void quitGame() = 0;
    virtual void musicSwitched(bool on) = 0;
    // The size the display runs at, and a new display at the configured one.
    virtual int displayWidth() const = 0;
    virtual int displayHeight() const = 0;
    virtual bool displayFullScreen() const = 0;
    virtual void resetVideo() = 0;
    // An unfinished game is kept, and the game screen taking over with it;
    // false when the kept game could not be read after all.
    virtual bool gameToContinue() const = 0;
    virtual bool continueGame() = 0;
    // The game of the results played back on the game screen; false when
    // it cannot be.
    virtual bool watchAgain() = 0;
    // Why the kept game cannot be continued, as the name of the texts line
    // that says it (such as "TXT_RECORD_NEWER"); empty when nothing is wrong.
    virtual std::string keptGameProblem() const = 0;
};

// The pictures the menus show, as texture slots.
struct MenuPictures {
    static constexpr int kPhotoCount = PlayerRoster::kPhotoCount;
    int numbers[6] = {-1, -1, -1, -1, -1, -1}; // counts 1..6
    int photos[kPhotoCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// The game's side of the menus the script built: it prepares the elements,
// reacts to the stored messages that change settings or start, resume and
// quit the game, closes the credits and dialogs on Escape, and keeps the
// settings in step with what the elements show. Any element may be
// missing; then only the setting changes.
class MenuFlow {
  public:
    MenuFlow(MenuSystem& menu, Settings& settings, GameFlow& game, MenuHost& host);

    void setPictures(const MenuPictures& pictures) { pictures_ = pictures; }
    // What the scores page shows; none with nullptr.
    void setScoreBook(const ScoreBook* book) { scoreBook_ = book; }
    // After the script ran: positions, choices, counts from the settings,
    // and the names and photos of the roster.
    void prepareElements(const PlayerRoster& roster = {});
    // The names and photos the players' menu shows, to keep for next time.
    PlayerRoster roster() const;
    // One stored message, in the menus or during a game.
    void handleMessage(std::string_view name, bool inGame);
    // The script's stored messages of the frame, then the GUI's own frame.
    void handleStoredMessages(float dt, bool inGame);
    // Escape in the menus; true when the key stops the event pumping.
    bool escape();
    // A button pressed in the menus; true when it closed the credits.
    bool clickWhileCredits();
    // Escape during a game.
    void pause();
    // The game is over: its results hang under the menus, which a resumed
    // pause left hidden.
    void showResults();

    bool creditsOpen() const { return creditsOpen_; }
    int photo(int player) const { return photoIndex_[player]; }

  private:
    GuiElement* element(std::string_view name) const;
    GuiElement* numbered(const char* prefix, int n) const;
    void showPicture(GuiElement* element, int slot);
    void showPlayerCount();
    void showColumnCount();
    void layOutPlayers();
    void showPhoto(int player);
    void choose(const char* labels, int choice);
    void nextPlayerCount();
    void nextColumnCount();
    void nextColumnType(int column);
    void nextControl(int player);
    void nextResolution();
    void leaveOptions();
    // Where a new game is started from: the players' menu or the results.
    enum class NewGame { None, Fresh, Again };
    // The entries on show, the panel around them and the kept game's problem.
    void layOutMainMenu();
    void showKeptGameProblem(float y);
    // Lays out the main menu each time it comes into view, whoever shows it.
    void followMainMenu();
    void playKeptGame(const char* menu, bool (MenuHost::*start)());
    // A new game drops the kept one: it asks first while there is one.
    void askForNewGame(NewGame start);
    void answerNewGame(bool yes);
    bool closeNewGameQuestion();
    void startGame();
    void playAgain();
    void resumeGame();
    void leaveGame();
    void closeCredits();
    bool closeResults();
    bool closePause();
    void askToQuit();
    void answerNo();
    bool handleNumbered(std::string_view name);
    // The scores page: the best games of the settings in use and the
    // statistics of the players named in the players' menu.
    void showScores();
    void showBestGames();
    void showPlayerStatistics();
    bool closeScores();

    MenuSystem& menu_;
    Settings& settings_;
    GameFlow& game_;
    MenuHost& host_;
    MenuPictures pictures_;
    const ScoreBook* scoreBook_ = nullptr;
    bool creditsOpen_ = false;
    std::string returnMenu_;
    NewGame askedFor_ = NewGame::None;
    bool mainMenuShown_ = false;
    int photoIndex_[6] = {0, 1, 2, 3, 4, 5};
};
