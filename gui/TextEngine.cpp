#include "gui/TextEngine.h"

#include <SDL/SDL_ttf.h>

#include <cstdio>

namespace {
bool started = false;
int generation = 0;
int nextTextId = 0;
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
