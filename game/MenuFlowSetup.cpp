#include "game/MenuFlow.h"

#include "game/ElementNames.h"
#include "game/MenuElements.h"
#include "gui/GuiCamera.h"
#include "gui/MenuSystem.h"

using namespace element_names;

namespace {

// The menu is laid out in a 1024 x 768 space; the game screen was drawn
// for 800 x 600 and is moved out or scaled to fit it.
constexpr int kLayoutWidth = 1024;
constexpr int kLayoutHeight = 768;
constexpr float kMoveX = kLayoutWidth / 2 - 400;
constexpr float kMoveY = kLayoutHeight / 2 - 300;
constexpr float kScale = 1.28f;

struct MainEntry {
    const char* button;
    const char* label;
    float y;
};
constexpr MainEntry kMainEntries[] = {
    {kPlayButton, kPlayLabel, 125},       {kScoresButton, kScoresLabel, 75},
    {kRulesButton, kRulesLabel, 25},      {kOptionsButton, kOptionsLabel, -25},
    {kCreditsButton, kCreditsLabel, -75}, {kQuitButton, kQuitLabel, -125}};

constexpr const char* kMovedOut[] = {kSheet, kTurnPhoto, kTurnName, kComputerMarker};
constexpr const char* kScaled[] = {kThrowsLeftBox, kThrowsLeft, kThrowAgain, kThrowAgainShown,
                                   kThrowAgainHover};

// Player boxes: the first row holds players 1 to 3, the second 4 to 6.
constexpr float kRowOfOne[] = {0};
constexpr float kRowOfTwo[] = {-120, 120};
constexpr float kRowOfThree[] = {-240, 0, 240};

float awayFromCentre(float value, float by) {
    return value > 0 ? value + by : value - by;
}

// The picture of a count, or none outside 1..6.
int numberPicture(const MenuPictures& pictures, int count) {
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
    for (int state = STATE_NORMAL; state <= STATE_PRESS; ++state)
        element->setStateTexture(slot, state);
}

void MenuFlow::choose(const char* labels, int choice) {
    std::string name = labels;
    selectChoice(element(name + "_N"), choice);
    selectChoice(element(name + "_O"), choice);
}

void MenuFlow::showPlayerCount() {
    showPicture(element(kPlayerCountButton), numberPicture(pictures_, settings_.playerCount));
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
        if (count <= 0)
            return;
        for (int i = 0; i < count; ++i)
            setChannel(numbered(kSeatBox, first + i), TRANSLATION_X, rows[count - 1][i]);
    };
    int count = settings_.playerCount;
    row(1, count < 3 ? count : 3);
    row(4, count - 3);
}

void MenuFlow::showPhoto(int player) {
    showPicture(numbered(kSeatPhoto, player), pictures_.photos[photoIndex_[player - 1]]);
}

void MenuFlow::prepareElements(const PlayerRoster& roster) {
    for (const MainEntry& entry : kMainEntries) {
        std::string label = entry.label;
        for (GuiElement* shown :
             {element(entry.button), element(label + "_N"), element(label + "_O")})
            setChannel(shown, TRANSLATION_Y, entry.y);
    }
    showPlayerCount();
    showColumnCount();
    for (int n = 1; n <= 6; ++n)
        selectChoice(numbered(kSeatControl, n), settings_.control[n - 1]);
    if (auto* camera = dynamic_cast<GuiCamera*>(element(kMenuCamera))) {
        camera->width = kLayoutWidth;
        camera->height = kLayoutHeight;
    }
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
        selectChoice(numbered(kColumnBox, n), settings_.columnTypes[n - 1] + 1);
        selectChoice(numbered(kColumnTypeChoice, n), settings_.columnTypes[n - 1]);
    }
    layOutPlayers();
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
        photoIndex_[n - 1] = photo >= 0 && photo < MenuPictures::kPhotoCount ? photo : n - 1;
        showPhoto(n);
        if (!roster.names[n - 1].empty())
            showText(menu_, numbered(kSeatName, n), roster.names[n - 1]);
    }
}

PlayerRoster MenuFlow::roster() const {
    PlayerRoster kept;
    for (int n = 1; n <= 6; ++n) {
        kept.photos[n - 1] = photoIndex_[n - 1];
        if (const GuiElement* name = numbered(kSeatName, n))
            kept.names[n - 1] = name->text.substr(0, PlayerRoster::kNameUnits);
    }
    return kept;
}
