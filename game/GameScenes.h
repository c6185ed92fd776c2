#pragma once

#include "engine/scene/Scene.h"
#include "game/TableCover.h"

#include <optional>
#include <string>
#include <vector>

class Renderer;

// The three scenes of the game: the table with its tray (decor), the sky
// (background, two layers) and the die (dice).
struct GameScenes {
    // Object 0 of the decor is the table far below, object 1 the tray's
    // wooden rim, the objects after it the felt inside the tray.
    static constexpr int kTable = 0;
    static constexpr int kRim = 1;
    static constexpr float kSkyLayerAlpha = 0.7f;
    static constexpr float kSecondSkyLayerScale = 0.9f;

    explicit GameScenes(Renderer& renderer)
        : decor(&renderer), background(&renderer), dice(&renderer), renderer_(renderer) {}

    // Reads the three files from directory; a missing file leaves its scene
    // empty. The textures of every scene keep their full size and 32 bits
    // where the device offers them.
    void load(const std::string& directory);
    void release();

    // The die mesh every die is drawn, shadowed and picked with; nullptr
    // without a dice scene.
    MeshData* dieMesh();

    // The sky, opaque, then its second layer turned at half the speed and
    // see-through over it; clock in ms.
    void drawBackground(float clockMs);
    // The same sky through projection and view, but only where the scene
    // drawn so far left the depth buffer empty: it is pushed to the far
    // plane and depth-tested, so the pixels hidden by the table are not
    // filled at all. Faces of the sky wholly lower than lowestElevation
    // (degrees above the horizon, seen from the eye) are not even drawn:
    // the caller knows the table hides them. The scene's projection and
    // view are restored after.
    void drawBackgroundBehind(float clockMs, const Matrix4& projection, const Matrix4& view,
                              float lowestElevation = -90);

    Scene decor, background, dice;
    // The decor's table top, when it is a whole flat one; set by load.
    std::optional<TableTop> tableTop;

  private:
    // The sky's faces run from the highest down, so that a low part can be
    // left out by drawing fewer of them.
    void sortSkyFaces();

    Renderer& renderer_;
    // The elevation of each sky face's highest corner seen from the dome's
    // centre (degrees), in drawing order; empty when the sky is not one
    // dome.
    std::vector<float> skyFaceTops_;
    float skyNearestRadius_ = 0; // the second layer's, in world units
};

// Asks the texture manager of the renderer for 32-bit textures up to the
// device's largest size.
void preferFullTextures(Renderer& renderer);
