#pragma once

#include <cstdint>

// Flag bits of an element.
namespace GuiFlags {
constexpr uint8_t ACTIVE = 1;
constexpr uint8_t VISIBLE = 2;
constexpr uint8_t MOVEABLE = 4; // stored and changed by actions, tested by nothing
constexpr uint8_t FOCUS = 8;
} // namespace GuiFlags

// Element states. Switches call state 3 PRESSED, text fields FOCUS.
enum GuiState : uint8_t {
    STATE_NORMAL = 0,
    STATE_OVER = 1,
    STATE_PRESS = 2,
    STATE_PRESSED = 3,
    STATE_FOCUS = 3,
};

// Element kinds, which the element list is sorted by.
enum GuiKind : int {
    KIND_BASE = -1,
    KIND_CAMERA = 0,
    KIND_LIGHT = 1,
    KIND_OBJECT = 2, // nulls, buttons, switches, options, graphics
    KIND_TEXT = 3,
};

// The thirteen animatable channels of an element.
enum GuiChannel : int {
    TRANSLATION_X = 0,
    TRANSLATION_Y,
    TRANSLATION_Z,
    ROTATION_X, // degrees
    ROTATION_Y,
    ROTATION_Z,
    SCALE_X,
    SCALE_Y,
    SCALE_Z,
    COLOR_R,
    COLOR_G,
    COLOR_B,
    COLOR_A,
};
constexpr int kChannelCount = 13;

// Channel index of a script name; -1 for any other name.
int channelIndex(const char* name);
