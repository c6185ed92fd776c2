#pragma once

// The height of the felt the dice roll on: the tray's floor is modelled
// there and the throw's table plane lies there, so resting dice touch it.
constexpr float kFeltHeight = -0.0003f;

// Half the edge of a die: a die lying on the felt has its centre this high
// above it.
constexpr float kDieHalfExtent = 0.005f;
