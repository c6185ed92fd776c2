#pragma once

#include "engine/geometry/GeometryDraw.h"
#include "game/TableHeight.h"

#include <algorithm>

// A die's shadow on the felt is darkest while the die lies there and fades
// as it rises, gone a dozen edges up (below the hand), so that dice in the
// air cast no hard blotch far from where they float.
constexpr float kDieShadowFadeHeight = 0.06f;

inline float dieShadowOpacity(float centreHeight) {
    const float aboveFelt = centreHeight - (kFeltHeight + kDieHalfExtent);
    return kPlanarShadowOpacity * std::clamp(1 - aboveFelt / kDieShadowFadeHeight, 0.0f, 1.0f);
}
