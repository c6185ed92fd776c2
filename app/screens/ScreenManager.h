#pragma once

#include "app/screens/Screen.h"

#include <array>
#include <optional>

// Knows every screen and which one is current. Screens and callbacks ask for
// a change with request; applyChange, called between events and frames, is
// the one place where the current screen changes.
class ScreenManager {
  public:
    ScreenManager();
    void add(AppState state, Screen& screen);

    // The latest request wins; nothing changes until applyChange.
    void request(AppState next);
    bool changePending() const { return requested_.has_value(); }
    // Leaves the current screen and enters the requested one; true when the
    // screen changed.
    bool applyChange();
    // Request and apply at once: the start-up's fixed order, and tests.
    void show(AppState state);

    AppState state() const { return current_; }
    // The current screen; a screen with nothing to do when none was added.
    Screen& current() const;

  private:
    static constexpr int kStates = 5;
    std::array<Screen*, kStates> screens_{};
    AppState current_ = AppState::Starting;
    std::optional<AppState> requested_;
};
