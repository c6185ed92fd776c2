/*
 * Fits the script's elements to the current settings, player roster and kept game. prepareElements
 * does this after the script ran, going through the layout and picture helpers that the button
 * handlers call again when a count or photo changes. The main menu is laid out anew each time
 * followMainMenu sees it appear, because its Continue entry depends on whether a game is kept.
 * Positions are measured from the centre of the screen, and roster() reads the names and photos
 * back out for keeping.
 */
#include "game/MenuFlow.h"

#include "game/ElementNames.h"
#include "game/MenuElements.h"
#include "gui/GuiCamera.h"
#include "gui/GuiOption.h"
#include "gui/MenuSystem.h"

#include <iterator>
#include <vector>

using namespace element_names;

namespace {

// The menu is laid out in a 1024 x 768 space; the game screen was drawn
// for 800 x 600 and is moved out or scaled to fit it.
constexpr int kLayoutWidth = 1024;
constexpr int kLayoutHeight = 768;
// Half the extra width, 512 - 400 = 112; the line below gives 384 - 300 = 84 for the height.
constexpr float kMoveX = kLayoutWidth / 2 - 400;
constexpr float kMoveY = kLayoutHeight / 2 - 300;
// Both directions grow by the same factor: 1024 / 800 and 768 / 600 are each 1.28.
constexpr float kScale = 1.28f;

// The main menu's entries, top to bottom, a pitch apart and centred; the
// panel behind them grows with their count from its model's height.
struct MainEntry {
    const char* button;
    const char* label;
};
constexpr MainEntry kMainEntries[] = {
    {kContinueButton, kContinueLabel}, {kPlayButton, kPlayLabel},
    {kScoresButton, kScoresLabel},     {kRulesButton, kRulesLabel},
    {kOptionsButton, kOptionsLabel},   {kCreditsButton, kCreditsLabel},
    {kQuitButton, kQuitLabel}};
constexpr float kEntryPitch = 50;
constexpr float kPanelMargin = 20;
constexpr float kPanelModelHeight = 400;
// The kept game's problem: its first line this far under the panel, the
// next one a line lower.
constexpr float kProblemGap = 30;
constexpr float kProblemLineStep = 25;

// These keep their distance from the screen's edge, while the ones in kScaled keep their relative
// place.
constexpr const char* kMovedOut[] = {kSheet, kTurnPhoto, kTurnName, kComputerMarker};
constexpr const char* kScaled[] = {kThrowsLeftBox, kThrowsLeft, kThrowAgain, kThrowAgainShown,
                                   kThrowAgainHover};

// Player boxes: the first row holds players 1 to 3, the second 4 to 6.
constexpr float kRowOfOne[] = {0};
constexpr float kRowOfTwo[] = {-120, 120};
constexpr float kRowOfThree[] = {-240, 0, 240};

float awayFromCentre(float value, float by) {
    // With a shift of 112, 300 becomes 412 and -300 becomes -412. A value of exactly 0 counts as
    // negative and becomes -112.
    return value > 0 ? value + by : value - by;
}

// The picture of a count, or none outside 1..6.
int numberPicture(const MenuPictures& pictures, int count) {
    // The same -1 that MenuPictures holds for a picture not set.
    return count >= 1 && count <= 6 ? pictures.numbers[count - 1] : -1;
}

void setChannel(GuiElement* element, int channel, float value) {
    if (element)
        element->channels[channel] = value;
}

} // namespace

void MenuFlow::showPicture(GuiElement* element, int slot) {
    if (!element)
        return;
    // Gives every state the same picture, so it does not change on hover or press. The loop relies
    // on the states from STATE_NORMAL to STATE_PRESS being consecutive values.
    for (int state = STATE_NORMAL; state <= STATE_PRESS; ++state)
        element->setStateTexture(slot, state);
}

void MenuFlow::choose(const char* labels, int choice) {
    // Such a label exists as two elements whose names differ in the suffix; both must get the
    // choice, or they would show different values.
    std::string name = labels;
    selectChoice(element(name + "_N"), choice);
    selectChoice(element(name + "_O"), choice);
}

void MenuFlow::showPlayerCount() {
    showPicture(element(kPlayerCountButton), numberPicture(pictures_, settings_.playerCount));
    // Boxes past the count are only hidden; layOutPlayers places the visible ones.
    for (int n = 1; n <= 6; ++n)
        setVisible(numbered(kSeatBox, n), n <= settings_.playerCount);
}

void MenuFlow::showColumnCount() {
    showPicture(element(kColumnCountButton), numberPicture(pictures_, settings_.columnCount));
    for (int n = 1; n <= 5; ++n)
        setVisible(numbered(kColumnBox, n), n <= settings_.columnCount);
}

void MenuFlow::layOutPlayers() {
    auto row = [this](int first, int count) {
        static const float* const rows[] = {kRowOfOne, kRowOfTwo, kRowOfThree};
        // The second row gets a count of 0 or less with up to three players. Returning here also
        // keeps count - 1 a valid index into rows.
        if (count <= 0)
            return;
        for (int i = 0; i < count; ++i)
            setChannel(numbered(kSeatBox, first + i), TRANSLATION_X, rows[count - 1][i]);
    };
    // Five players give a first row of 3 at -240, 0 and 240, and a second row of 2 with box 4 at
    // -120 and box 5 at 120.
    int count = settings_.playerCount;
    row(1, count < 3 ? count : 3);
    row(4, count - 3);
}

void MenuFlow::showPhoto(int player) {
    showPicture(numbered(kSeatPhoto, player), pictures_.photos[photoIndex_[player - 1]]);
}

void MenuFlow::layOutMainMenu() {
    const bool kept = host_.gameToContinue();
    setVisible(element(kContinueEntry), kept);
    // Seven entries with a kept game, six without.
    const int count = int(std::size(kMainEntries)) - (kept ? 0 : 1);
    // Centres the column on 0: seven entries run from 150 down to -150, six from 125 down to -125.
    const float top = (count - 1) * kEntryPitch / 2;
    float y = top;
    for (const MainEntry& entry : kMainEntries) {
        // Compares addresses, not text, which works because the table was filled from this same
        // constant. Skipping before y moves closes the gap the entry would leave.
        if (entry.button == kContinueButton && !kept)
            continue;
        std::string label = entry.label;
        for (GuiElement* shown :
             {element(entry.button), element(label + "_N"), element(label + "_O")})
            setChannel(shown, TRANSLATION_Y, y);
        y -= kEntryPitch;
    }
    // Seven entries need 7 * 50 + 20 = 370, a scale of 0.925; six need 320, a scale of 0.8.
    const float panelHeight = count * kEntryPitch + kPanelMargin;
    setChannel(element(kMainPanel), SCALE_Y, panelHeight / kPanelModelHeight);
    // The panel is centred on 0, so its lower edge lies at minus half its height: with 370 the
    // first line goes to -215.
    showKeptGameProblem(-panelHeight / 2 - kProblemGap);
}

// The words of the problem are the choices of the element the application
// names, one per line (or its one text); the lines left over are hidden.
void MenuFlow::showKeptGameProblem(float y) {
    std::vector<std::u16string> words;
    const std::string problem = host_.keptGameProblem();
    // No problem, or a name the script has no element for, leaves the words empty, and all the
    // lines are hidden.
    if (const GuiElement* named = problem.empty() ? nullptr : element(problem)) {
        if (const auto* option = dynamic_cast<const GuiOption*>(named))
            for (const GuiChoice& choice : option->choices)
                words.push_back(choice.text);
        else if (!named->text.empty())
            words.push_back(named->text);
    }
    // Runs over the lines on the menu, not over the words, so leftovers of a longer message are
    // hidden and words beyond the last line are not shown.
    for (int n = 1; n <= kKeptProblemLines; ++n) {
        GuiElement* line = numbered(kKeptProblemLine, n);
        const bool said = n <= int(words.size());
        if (said)
            showText(menu_, line, words[size_t(n - 1)]);
        setVisible(line, said);
        setChannel(line, TRANSLATION_Y, y - kProblemLineStep * (n - 1));
    }
}

void MenuFlow::followMainMenu() {
    const GuiElement* main = element(kMainMenu);
    const bool shown = main && main->isVisible();
    // Acts only when the menu goes from hidden to visible, so the host is asked about the kept
    // game once per appearance and not every frame.
    if (shown && !mainMenuShown_)
        layOutMainMenu();
    mainMenuShown_ = shown;
}

// Call this once for each run of the script: the shifts and scaling below start from the elements'
// present positions, and a second call would move them again.
void MenuFlow::prepareElements(const PlayerRoster& roster) {
    layOutMainMenu();
    showPlayerCount();
    showColumnCount();
    for (int n = 1; n <= 6; ++n)
        selectChoice(numbered(kSeatControl, n), settings_.control[n - 1]);
    if (auto* camera = dynamic_cast<GuiCamera*>(element(kMenuCamera))) {
        camera->width = kLayoutWidth;
        camera->height = kLayoutHeight;
    }
    // Any other width leaves the choice the script made.
    if (settings_.screenWidth == 800)
        choose(kResolutionLabel, 0);
    else if (settings_.screenWidth == 1024)
        choose(kResolutionLabel, 1);
    else if (settings_.screenWidth == 1280)
        choose(kResolutionLabel, 2);

    for (const char* name : kMovedOut)
        if (GuiElement* moved = element(name)) {
            moved->channels[TRANSLATION_X] = awayFromCentre(moved->channels[TRANSLATION_X], kMoveX);
            moved->channels[TRANSLATION_Y] = awayFromCentre(moved->channels[TRANSLATION_Y], kMoveY);
        }
    for (const char* name : kScaled)
        if (GuiElement* scaled = element(name)) {
            scaled->channels[TRANSLATION_X] *= kScale;
            scaled->channels[TRANSLATION_Y] *= kScale;
        }

    for (int n = 1; n <= 5; ++n) {
        // The box's choices lie one further on than the option's: type 2 selects choice 3 here and
        // choice 2 in the option below.
        selectChoice(numbered(kColumnBox, n), settings_.columnTypes[n - 1] + 1);
        selectChoice(numbered(kColumnTypeChoice, n), settings_.columnTypes[n - 1]);
    }
    layOutPlayers();
    // Only the switched-on state is set; otherwise the label keeps the script's choice.
    if (settings_.useCoefficients)
        selectChoice(element(kCoefficientsLabel), 1);
    setVisible(element(kThrowAgainShown), true);
    setVisible(element(kThrowAgainHover), true);
    choose(kMusicLabel, settings_.musicOn ? 0 : 1);
    choose(kSoundLabel, settings_.soundOn ? 0 : 1);
    choose(kDisplayLabel, settings_.fullScreen);
    choose(kReadDiceLabel, settings_.readDiceOnClick);
    choose(kComputerSpeedLabel, settings_.computerSpeed);

    for (int n = 1; n <= 6; ++n) {
        int photo = roster.photos[n - 1];
        // A photo number out of range falls back to the seat's own, so seat 3 gets photo 2, and
        // showPhoto stays within the photos array.
        photoIndex_[n - 1] = photo >= 0 && photo < MenuPictures::kPhotoCount ? photo : n - 1;
        showPhoto(n);
        // An empty name leaves the text the script put in the field.
        if (!roster.names[n - 1].empty())
            showText(menu_, numbered(kSeatName, n), roster.names[n - 1]);
    }
}

PlayerRoster MenuFlow::roster() const {
    PlayerRoster kept;
    for (int n = 1; n <= 6; ++n) {
        kept.photos[n - 1] = photoIndex_[n - 1];
        // Cut to the length a roster name may have. A seat without a name field keeps the default
        // of a fresh roster.
        if (const GuiElement* name = numbered(kSeatName, n))
            kept.names[n - 1] = name->text.substr(0, PlayerRoster::kNameUnits);
    }
    return kept;
}
