/*
 * Chooses a window size that fits the desktop, asks SDL to centre the window, and gives it a title
 * and icon. A desktop size of 0 x 0 is the shared sign for "unknown" between desktopSize and
 * fitWindow.
 */
#include "app/WindowPlacement.h"

#include "app/Log.h"
#include "engine/png/Png.h"

#include <SDL/SDL.h>
#include <algorithm>
#include <cstdlib>

namespace {
// The sizes the options offer (the settings hold one of them), largest
// first: one that fits is smaller than the wanted size, which does not.
const ScreenSize kGameSizes[] = {{1280, 1024}, {1024, 768}, {800, 600}};

bool fits(ScreenSize size, ScreenSize desktop) {
    return size.width <= desktop.width && size.height <= desktop.height;
}
} // namespace

ScreenSize desktopSize() {
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (!info || info->current_w <= 0 || info->current_h <= 0)
        return {};
    return {info->current_w, info->current_h};
}

ScreenSize fitWindow(ScreenSize wanted, ScreenSize desktop) {
    if (desktop.width <= 0 || desktop.height <= 0 || fits(wanted, desktop))
        return wanted;
    // Largest first, so the first fit is the best: 1280 x 1024 wanted on a 1280 x 800 desktop
    // gives 1024 x 768.
    for (ScreenSize size : kGameSizes)
        if (fits(size, desktop))
            return size;
    // The tighter side sets the scale for both: 1024 x 768 on 640 x 400 scales by about 0.52,
    // limited by the height.
    const double scale =
        std::min(double(desktop.width) / wanted.width, double(desktop.height) / wanted.height);
    return {std::max(1, int(wanted.width * scale)), std::max(1, int(wanted.height * scale))};
}

void centreWindows() {
    // The final 0 keeps a value already in the environment.
    setenv("SDL_VIDEO_CENTERED", "1", 0);
}

void dressWindow(const char* title, const std::string& iconPath) {
    SDL_WM_SetCaption(title, title);
    Image icon;
    std::string error;
    if (!loadPng(iconPath, icon, 0, &error)) {
        writeLog("No window icon: %s\n", error.c_str());
        return;
    }
    // The pixels lie in memory as R, G, B, A.
    const Uint32 red = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0x000000FF : 0xFF000000;
    const Uint32 green = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0x0000FF00 : 0x00FF0000;
    const Uint32 blue = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0x00FF0000 : 0x0000FF00;
    const Uint32 alpha = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0xFF000000 : 0x000000FF;
    // The surface borrows the icon's pixels without copying them, so it must be freed before icon
    // goes out of scope.
    SDL_Surface* surface = SDL_CreateRGBSurfaceFrom(icon.pixels.data(), icon.width, icon.height, 32,
                                                    icon.width * 4, red, green, blue, alpha);
    if (!surface)
        return;
    SDL_WM_SetIcon(surface, nullptr);
    SDL_FreeSurface(surface);
}
