/*
 * Starts and stops SDL_ttf for the process and lists the faces it opens, so that a stop can close
 * what is left before TTF_Quit. A real start raises a counter that dates the faces opened under
 * it. Text ids come from a counter of their own, which a stop does not reset.
 */
#include "gui/TextEngine.h"

#include <SDL/SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
bool started = false;
int generation = 0;
int nextTextId = 0;
std::vector<TTF_Font*> openFaces;
} // namespace

int initTextEngine() {
    if (started)
        return 1;
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "Couldn't initialize TTF: %s\n", TTF_GetError());
        return 0;
    }
    started = true;
    ++generation;
    return 1;
}

void quitTextEngine() {
    for (TTF_Font* face : openFaces)
        TTF_CloseFont(face);
    openFaces.clear();
    if (started)
        TTF_Quit();
    started = false;
}

int textEngineGeneration() {
    return started ? generation : -1;
}

bool textEngineStarted() {
    return started;
}

int takeTextId() {
    return nextTextId++;
}

int peekTextId() {
    return nextTextId;
}

TTF_Font* openFace(const char* path, int pointSize) {
    TTF_Font* face = TTF_OpenFont(path, pointSize);
    if (face)
        openFaces.push_back(face);
    return face;
}

void closeFace(TTF_Font* face) {
    // A face that quitTextEngine closed is off the list, so it is not closed a second time here.
    auto open = std::find(openFaces.begin(), openFaces.end(), face);
    if (open == openFaces.end())
        return;
    openFaces.erase(open);
    TTF_CloseFont(face);
}
