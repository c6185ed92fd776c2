// The marks of a shown hint: a ring around each die on the table to keep,
// a frame around each held die, green to keep it and red to throw it again.
#include "game/GameScreen.h"

#include "engine/Renderer.h"
#include "engine/StateSwitch.h"
#include "engine/texture/TextureManager.h"
#include "game/TableHeight.h"
#include "physics/RigidBody.h"

namespace {

constexpr float kKeepColour[3] = {0.3f, 1.0f, 0.45f};
constexpr float kFreeColour[3] = {1.0f, 0.3f, 0.2f};
// The ring's clear middle holds a die seen corner on.
constexpr float kRingHalfSide = 2.6f * kDieHalfExtent;
// Just wider than a held die, short of the gap to the next one.
constexpr float kFrameSize = GameScreen::kHeldSize + 8;

} // namespace

void GameScreen::setHintPictures(int ring, int frame) {
    hintRing_ = ring;
    hintFrame_ = frame;
}

int GameScreen::hintSprites(const ScreenTurn& turn, HintSprite (&sprites)[kMaxHintSprites]) const {
    int count = 0;
    if (turn.coefficientPhase)
        return 0;
    for (int slot = 0, die; (die = heldRowDie(slot)) != -1; ++slot)
        if (turn.hintedDice[die] != DieHint::None)
            sprites[count++] = {static_cast<float>(renderer_.screenWidth() - 100 -
                                                   kHeldStep * slot + kHeldSize / 2),
                                static_cast<float>(renderer_.screenHeight() - 75 + kHeldSize / 2),
                                kFrameSize, turn.hintedDice[die], true};
    // The dice on the table are marked in the top view that shows them
    // still; a hint stands only while they lie there.
    if (turn.humanThrowing || turn.computerDiceFlying)
        return count;
    for (int die = 0; die < kDiceCount; ++die) {
        if (!onTable(die, false) || turn.hintedDice[die] == DieHint::None)
            continue;
        HintSprite& ring = sprites[count++];
        const Vector3& centre = dice_[die]->position;
        float edgeX = 0, edgeY = 0;
        topViewPixel(centre, ring.x, ring.y);
        topViewPixel(centre + Vector3{kRingHalfSide, 0, 0}, edgeX, edgeY);
        ring.size = 2 * (edgeX - ring.x);
        ring.hint = turn.hintedDice[die];
        ring.inRow = false;
    }
    if (!thrownRowShows(turn))
        return count;
    int thrown[kDiceCount];
    const int thrownCount = thrownRowDice(thrown);
    float left = thrownRowLeft(thrownCount);
    for (int slot = 0; slot < thrownCount; ++slot, left += kHeldStep)
        if (turn.hintedDice[thrown[slot]] != DieHint::None)
            sprites[count++] = {left + kHeldSize / 2.0f,
                                static_cast<float>(renderer_.screenHeight() - kThrownRowTop) +
                                    kHeldSize / 2.0f,
                                kFrameSize, turn.hintedDice[thrown[slot]], true};
    return count;
}

void GameScreen::drawHintMarks(const ScreenTurn& turn) {
    TextureManager* textures = renderer_.textures();
    HintSprite sprites[kMaxHintSprites];
    int count = hintSprites(turn, sprites);
    if (!textures || hintRing_ < 0 || hintFrame_ < 0 || count == 0)
        return;
    // Sprites wind the other way round from the scene.
    renderer_.setState(StateCategory::Culling, StateSetting::CullCounterClockwise);
    renderer_.setState(StateCategory::Blending, StateSetting::BlendAlpha);
    renderer_.setState(StateCategory::Depth, StateSetting::Off);
    for (int n = 0; n < count; ++n) {
        const HintSprite& sprite = sprites[n];
        textures->bindTexture(sprite.inRow ? hintFrame_ : hintRing_);
        const float* colour = sprite.hint == DieHint::Free ? kFreeColour : kKeepColour;
        renderer_.drawSpriteRGBA(sprite.x - sprite.size / 2, sprite.y - sprite.size / 2,
                                 sprite.size, sprite.size, 0, 0, 1, 1, colour[0], colour[1],
                                 colour[2], 1);
    }
    renderer_.setState(StateCategory::Blending, StateSetting::Off);
    renderer_.setState(StateCategory::Culling, StateSetting::CullClockwise);
}
