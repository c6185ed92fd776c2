#pragma once

#include "app/FrameClock.h"
#include "app/FrameStats.h"
#include "app/screens/Pointer.h"
#include "engine/math/Matrix4.h"

struct GameScenes;
class Renderer;
class TextureManager;

// The parts of a frame that belong to no screen: the opening with the
// background scene, the closing with the mouse cursor.
class ScreenFrame {
  public:
    ScreenFrame(Renderer& renderer, TextureManager& textures, GameScenes& scenes,
                const FrameClock& clock, FrameStats& stats, const Pointer& pointer);

    // The menus' opening: the sky seen through its second layer's own turn,
    // which sets the stars drifting.
    void open();
    // The game's opening: the sky is seen through the game camera of the
    // previous frame and drawn by drawSkyBehind once the table is drawn, so
    // that it fills only the pixels the table leaves.
    void openBehind(const Matrix4& gameView);
    // Faces of the sky wholly below lowestElevation (degrees above the
    // horizon) are left out: the game screen knows the table hides them.
    void drawSkyBehind(float lowestElevation);
    // The device calls of the frame's end are not the game's own time.
    void close(bool withCursor);

    int cursorPicture = -1;
    // The view the menus' sky is drawn with next.
    Matrix4 backgroundView;

  private:
    void openDevice();

    Renderer& renderer_;
    TextureManager& textures_;
    GameScenes& scenes_;
    const FrameClock& clock_;
    FrameStats& stats_;
    const Pointer& pointer_;
    Matrix4 skyProjection_, skyView_;
};
