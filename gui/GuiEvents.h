#pragma once

#include <string>

enum GuiEventType : int {
    EVENT_BEGIN = 0,
    EVENT_ANIM_BEGIN = 1,
    EVENT_ANIM_END = 2, // may be caught; nothing raises it
    EVENT_STATE_NORMAL = 3,
    EVENT_STATE_OVER = 4,
    EVENT_STATE_PRESS = 5,
    EVENT_STATE_PRESSED = 6,
    EVENT_STATE_FOCUS = 7,
    EVENT_RESTART = 8, // may be caught; nothing raises it
    EVENT_CHANGOPT = 9,
};

enum GuiActionType : int {
    ACTION_ANIM = 0,
    ACTION_VISIBLE = 1,
    ACTION_INVISIBLE = 2,
    ACTION_ACTIVE = 3,
    ACTION_INACTIVE = 4,
    ACTION_MOVEABLE = 5,
    ACTION_UNMOVEABLE = 6,
    ACTION_FOCUS = 7,
    ACTION_UNFOCUS = 8,
    ACTION_CHGSTATE = 9,
    ACTION_STORE = 10,
};

// An event, and the pattern an action waits for. The source is an element
// id, an animation id, or 0 for the system.
struct GuiEvent {
    int source = 0;
    int type = 0;
    int param = 0;
};

struct GuiAction {
    int target = 0;
    int type = 0;
    int param = 0;
    GuiEvent pattern;
};

// What an ACTION_STORE leaves for the game; the empty message is {-1, 0, ""}.
struct StoredMessage {
    int type = -1;
    int param = 0;
    std::string name;
};
