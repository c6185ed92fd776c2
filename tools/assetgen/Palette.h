#pragma once

#include "tools/assetgen/Canvas.h"

// The one palette every picture and texture draws from: a green felt table,
// warm honey wood, ivory dice with navy pips, a night-blue sky, and a warm
// gold and coral for highlights and accents.
namespace palette {
constexpr Colour felt = rgb(0x1f7a5c);
constexpr Colour feltDark = rgb(0x0f4d3a);
constexpr Colour wood = rgb(0xa8612f);
constexpr Colour woodDark = rgb(0x6b3518);
constexpr Colour woodLight = rgb(0xd99a5b);
constexpr Colour ivory = rgb(0xfbf5e6);
constexpr Colour ivoryShadow = rgb(0xd9cdb0);
constexpr Colour pip = rgb(0x1d2b4f);
constexpr Colour pipRed = rgb(0xc8283c);
constexpr Colour night = rgb(0x141a3a);
constexpr Colour nightLight = rgb(0x2d3a78);
constexpr Colour gold = rgb(0xf5b83d);
constexpr Colour goldLight = rgb(0xffe08a);
constexpr Colour coral = rgb(0xe8573f);
constexpr Colour sky = rgb(0x5cb8e6);
constexpr Colour teal = rgb(0x2fb3a0);
constexpr Colour violet = rgb(0x7b5cd6);
constexpr Colour ink = rgb(0x222238);
constexpr Colour white = rgb(0xffffff);
} // namespace palette
