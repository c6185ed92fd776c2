#pragma once

// Constants shared by the world step and its contact response.
namespace step {
constexpr float kSlowSpeed = 0.1f;       // rest test; body impulse velocity clamp
constexpr float kRestingBand = 0.00001f; // normal speed and normal.y treated as 0
} // namespace step
