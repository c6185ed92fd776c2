// The small numbers beside the dice that tell which key holds or frees
// each one.
#include "game/GameScreen.h"

#include "engine/Renderer.h"
#include "gui/Font.h"
#include "physics/RigidBody.h"

#include <algorithm>
#include <string>

namespace {

// Up and to the left of a die on the table, above a die in the held row.
constexpr float kTableOffset = -22;
constexpr float kRowOffset = -12;
constexpr float kNumberColour[3] = {1, 0.95f, 0.55f};

} // namespace

void GameScreen::drawDiceNumbers(const ScreenTurn& turn) {
    if (!numberFont_ || turn.numberedCount == 0)
        return;
    float colour[3];
    std::copy(numberFont_->colour1, numberFont_->colour1 + 3, colour);
    std::copy(kNumberColour, kNumberColour + 3, numberFont_->colour1);
    for (int n = 0; n < turn.numberedCount; ++n) {
        int die = turn.numberedDice[n];
        if (numberTexts_[n] < 0) {
            numberTexts_[n] = numberFont_->addTextUtf8(std::to_string(n + 1), -1);
            numberFont_->uploadPages(numberTexts_[n]);
        }
        float x = 0, y = 0;
        if (state_.held[die]) {
            int slot = 0;
            while (heldRowDie(slot) != die && heldRowDie(slot) != -1)
                ++slot;
            x = static_cast<float>(renderer_.screenWidth() - 100 - kHeldStep * slot +
                                   kHeldSize / 2);
            y = static_cast<float>(renderer_.screenHeight() - 75) + kRowOffset;
        } else {
            topViewPixel(dice_[die]->position, x, y);
            x += kTableOffset;
            y += kTableOffset;
        }
        numberFont_->drawText2D(numberTexts_[n], static_cast<int>(x), static_cast<int>(y), 0, 0, 1,
                                1);
    }
    std::copy(colour, colour + 3, numberFont_->colour1);
}
