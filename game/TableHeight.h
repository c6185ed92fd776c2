#pragma once

// The height of the felt the dice roll on: the tray's floor is modelled
// there and the throw's table plane lies there, so resting dice touch it.
constexpr float kFeltHeight = -0.0003f;
