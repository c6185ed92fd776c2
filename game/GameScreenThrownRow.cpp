// The thrown row: the faces of the dice still on the table after a throw,
// drawn as large as the held ones in a row above the held row, in the order
// the dice lie from left to right (the order the number keys name them). A
// die seen from above is small at 800 x 600; its picture is not.
#include "engine/Renderer.h"
#include "engine/StateSwitch.h"
#include "engine/texture/TextureManager.h"
#include "game/GameScreen.h"
#include "physics/RigidBody.h"

#include <algorithm>

namespace {

// The row's right end lines up with the held row's.
constexpr int kRightMargin = 50;

} // namespace

bool GameScreen::thrownRowShows(const ScreenTurn& turn) {
    return !turn.humanThrowing && !turn.computerDiceFlying && !turn.coefficientPhase &&
           turn.throwsLeft != 3;
}

int GameScreen::thrownRowDice(int (&dice)[kDiceCount]) const {
    int count = 0;
    for (int die = 0; die < kDiceCount; ++die)
        if (onTable(die, false))
            dice[count++] = die;
    std::stable_sort(dice, dice + count,
                     [this](int a, int b) { return dice_[a]->position.x < dice_[b]->position.x; });
    return count;
}

float GameScreen::thrownRowLeft(int count) const {
    return static_cast<float>(renderer_.screenWidth() - kRightMargin - kHeldStep * count +
                              (kHeldStep - kHeldSize));
}

void GameScreen::drawThrownRow() {
    int dice[kDiceCount];
    int count = thrownRowDice(dice);
    TextureManager* textures = renderer_.textures();
    renderer_.setState(StateCategory::Culling, StateSetting::CullCounterClockwise);
    renderer_.setState(StateCategory::Blending, StateSetting::BlendAlpha);
    renderer_.setState(StateCategory::Depth, StateSetting::Off);
    float x = thrownRowLeft(count);
    float y = static_cast<float>(renderer_.screenHeight() - kThrownRowTop);
    for (int slot = 0; slot < count; ++slot, x += kHeldStep) {
        int face = state_.face[dice[slot]];
        if (textures && face >= 1 && face <= 6)
            textures->bindTexture(facePictures_[face - 1]);
        renderer_.drawSpriteRGBA(x, y, kHeldSize, kHeldSize, 0, 0, 1, 1, 1, 1, 1, 1);
    }
    renderer_.setState(StateCategory::Blending, StateSetting::Off);
    renderer_.setState(StateCategory::Culling, StateSetting::CullClockwise);
}

int GameScreen::thrownRowDieAt(int x, int y) const {
    int top = renderer_.screenHeight() - kThrownRowTop;
    if (!thrownRowShown_ || y < top || y > top + kHeldSize)
        return -1;
    int dice[kDiceCount];
    int count = thrownRowDice(dice);
    float left = thrownRowLeft(count);
    for (int slot = 0; slot < count; ++slot, left += kHeldStep)
        if (static_cast<float>(x) >= left && static_cast<float>(x) <= left + kHeldSize)
            return dice[slot];
    return -1;
}
