#pragma once

#include "engine/math/Matrix4.h"
#include "game/DicePicker.h"
#include "game/DiceState.h"
#include "game/HintMarks.h"

#include <functional>

class Font;
class GameFlow;
struct GameScenes;
class GuiElement;
class Renderer;
class TextureManager;
struct RigidBody;

// What the game screen shows this frame, as the turn flow stands.
struct ScreenTurn {
    bool humanThrowing = false; // a human player's dice in the hand or rolling
    bool computerTurn = false;
    bool coefficientPhase = false;
    int throwsLeft = 3;
    int columnCount = 1;
    // While a human chooses: the dice the number keys name, left to right.
    int numberedDice[kDiceCount] = {-1, -1, -1, -1, -1};
    int numberedCount = 0;
    bool computerDiceFlying = false;
    // The dice a shown hint marks.
    DieHint hintedDice[kDiceCount] = {};
};
ScreenTurn screenTurnOf(const GameFlow& flow);

// The 3D table with the dice as the game draws it itself: the orbit view
// that follows a human throw, the top view for everything else, the planar
// shadows, the row of held dice and the blinking marker of computer turns;
// and the two mouse tests that find a die on the table or in the row.
class GameScreen : public DicePicker {
  public:
    static constexpr int kHeldSize = 50;
    static constexpr int kHeldStep = 60;
    // The thrown row's top, from the screen's bottom: one step above the
    // held row (pixels).
    static constexpr int kThrownRowTop = 75 + kHeldStep;
    static constexpr float kMarkerPeriod = 2000; // ms
    static constexpr float kLockedShade = 0.55f; // a locked held die, drawn darker

    GameScreen(Renderer& renderer, GameScenes& scenes, RigidBody* const (&dice)[kDiceCount],
               const DiceState& state);

    // The face pictures 1..6 as texture slots, for the held-dice row.
    void setFacePictures(const int (&slots)[6]);
    // The hint's ring around a die on the table and frame around a held
    // one, as texture slots; no marks are drawn without them.
    void setHintPictures(int ring, int frame);
    // The font of the dice's key numbers; none are drawn without one.
    void setNumberFont(Font* font) { numberFont_ = font; }

    // drawBehind runs once the opaque table and dice are drawn, before the
    // see-through held row: what it draws behind them fills only the pixels
    // they left empty.
    void drawGameScreen(const ScreenTurn& turn, int mouseX, int mouseY,
                        const std::function<void()>& drawBehind = {});
    // Blinks the marker during a computer turn and hides it otherwise;
    // frameMs is the game time of the frame.
    void updateMarker(GuiElement* marker, bool computerTurn, float frameMs);

    // A die on the table, or its face in the thrown row.
    int pickTableDie(int x, int y) override;
    int pickHeldDie(int x, int y) override;
    // The die shown in slot k of the held row (0 the rightmost), or -1.
    int heldRowDie(int slot, bool coefficientPhase = false) const;
    // The dice still on the table after a throw, left to right as they lie:
    // the thrown row shows their faces in that order. Returns their count.
    int thrownRowDice(int (&dice)[kDiceCount]) const;
    // The die whose face is at that pixel of the thrown row, or -1.
    int thrownRowDieAt(int x, int y) const;
    // Where the hint's marks go this frame: a ring centred on each marked
    // die on the table, a frame on each marked die in the held row and in
    // the thrown row. Returns how many.
    struct HintSprite {
        float x, y, size; // centre and side, in pixels
        DieHint hint;
        bool inRow; // a frame in a row, else a ring on the table
    };
    static constexpr int kMaxHintSprites = 2 * kDiceCount;
    int hintSprites(const ScreenTurn& turn, HintSprite (&sprites)[kMaxHintSprites]) const;
    // The pixel of a world point in the latest top view.
    void topViewPixel(const Vector3& point, float& x, float& y) const;

    // Orbit camera angles (degrees), changed by dragging.
    float pitch = 0, yaw = 0;
    Vector3 cameraTarget;
    static const Vector3 kCameraOffset;

    const Vector3& cameraPosition() const { return cameraPosition_; }
    const Vector3& viewingDirection() const { return viewingDirection_; }
    TableAxes tableAxes() const override { return tableAxesOf(viewingDirection_); }
    const Vector3& mouseWorldPoint() const { return mouseWorldPoint_; }
    const Vector3& topEye() const { return topEye_; }
    // The view the latest game view set; the next frame's sky uses it.
    const Matrix4& sceneView() const { return sceneView_; }
    // Below this elevation (degrees above the horizon) the table hides the
    // sky the latest frame draws behind it.
    float lowestSkyShown() const { return lowestSkyShown_; }

  private:
    void orbitView(const ScreenTurn& turn);
    void topView(const ScreenTurn& turn, int mouseX, int mouseY);
    // The top view's table covers the whole screen, so that the sky drawn
    // behind it would fill nothing.
    bool tableFillsTopView();
    // The lowest elevation (degrees) at which the sky drawn through skyView
    // can show past the table in the orbit view; -90 when any can.
    float lowestSkyPastTable(const Matrix4& skyView);
    void setLights();
    bool onTable(int die, bool coefficientPhase) const;
    void drawShadows(bool coefficientPhase);
    void drawDice(bool coefficientPhase);
    void drawHeldRow();
    // The latest throw's faces, large above the held row, so that the
    // throw reads at a glance at any resolution.
    void drawThrownRow();
    // Whether the thrown row shows in a turn that far.
    static bool thrownRowShows(const ScreenTurn& turn);
    // Where slot 0 of a thrown row of count faces starts (pixels).
    float thrownRowLeft(int count) const;
    void drawDiceNumbers(const ScreenTurn& turn);
    void drawHintMarks(const ScreenTurn& turn);

    Renderer& renderer_;
    GameScenes& scenes_;
    RigidBody* dice_[kDiceCount];
    const DiceState& state_;
    int facePictures_[6] = {-1, -1, -1, -1, -1, -1};
    bool thrownRowShown_ = false; // in the latest frame drawn
    Vector3 cameraPosition_, viewingDirection_, mouseWorldPoint_, topEye_;
    Matrix4 sceneView_;
    Matrix4 topViewMatrix_; // the device's latest top view, which clicks are read in
    float gameClockMs_ = 0;
    float lowestSkyShown_ = -90;
    Font* numberFont_ = nullptr;
    int numberTexts_[kDiceCount] = {-1, -1, -1, -1, -1};
    int hintRing_ = -1, hintFrame_ = -1;
};
